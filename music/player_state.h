// State shared by the sequencer, the mixer and the output.
#pragma once

#include <cstdint>

// The music's master volume, 255 = full; the fade lowers it.
extern uint8_t MasterVolume;
