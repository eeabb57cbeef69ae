// The sequencer: rows, effects, song position.
#pragma once

#include <cstdint>

void PlayModule(uint16_t Handle);
void FreeModule(uint16_t Handle);
