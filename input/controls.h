// Game controls from the configured keys and the joystick.
#pragma once

#include <cstdint>

void ControlsStart();
void ControlsUpdate();
void ControlsExitProc();

enum ControlIndex { Left, Right, Up, Down, Fire1, Fire2, Fire3, Fire4 };
extern uint8_t Controls[8];
extern uint8_t KeySnapshot[256];

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetInputGlobals();
