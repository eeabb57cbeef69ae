// The program's entry: the start steps of every layer, then the continue
// sequence once. Run it with pc::Machine::Run.
#pragma once

#include <cstdint>

#include "pc/types.h"

void ContinueScreen();

extern uint16_t CountdownStep;
extern uint32_t WaitCount;
extern pc::FarPtr StripBuffer;
// The continue tune (segment of its header block).
extern uint16_t ModuleHandle;

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetAppGlobals();
