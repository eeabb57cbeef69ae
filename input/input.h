// The player's input, as the continue screen reads it: the control flags
// and the snapshot of the key table, which the timer handler keeps fresh.
#pragma once

#include <cstdint>

// The layer's start-up steps, in the start order.
void JoystickStart();
void ControlsStart();
void TimerStart();

enum ControlIndex { Left, Right, Up, Down, Fire1, Fire2, Fire3, Fire4 };
extern uint8_t Controls[8];
extern uint8_t KeySnapshot[256];

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetInputGlobals();
