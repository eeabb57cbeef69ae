// The continue sequence's globals, and the part of ResetAppGlobals that
// clears them.
#pragma once

#include <cstdint>

#include "pc/types.h"

extern uint16_t CountdownStep;
extern uint32_t WaitCount;
extern pc::FarPtr StripBuffer;
// The continue tune (segment of its header block).
extern uint16_t ModuleHandle;

void ResetContinueScreenGlobals();
