// The analogue joystick on the game port.
#pragma once

#include <cstdint>

void JoystickStart();
void JoystickSample();
void JoystickRead();
void JoystickCalibrate();

// Left, right, up, down, then buttons 1..4 (1, 2 of stick A; 3, 4 of stick B).
enum JoyFlag { JoyLeft, JoyRight, JoyUp, JoyDown, JoyButton1, JoyButton2, JoyButton3, JoyButton4 };
extern uint8_t JoyState[8];
// Axis counts of stick A (port reads while its timing bit stayed set).
extern uint16_t JoyX, JoyY;
extern uint16_t JoyCentreX, JoyCentreY;
extern uint16_t JoyLowX, JoyHighX, JoyLowY, JoyHighY;
// Its globals back at zero: a part of ResetInputGlobals.
void ResetJoystickGlobals();
