// What the input's files share: the keyboard handler and its table, the
// joystick's readings, the timer handler that rebuilds the controls every
// tick, and the parts of ResetInputGlobals.
#pragma once

#include <cstdint>

#include "pc/types.h"

// The program's own keyboard handler on interrupt 9: a table of the keys
// held down, and the emergency exit on Alt+Q.
//
// Key-down counts by set-1 scan code (release bit removed): 0 = up, else the
// make codes seen since the key went down. Only entries 0..127 are written.
extern uint8_t KeyTable[256];
// The interrupt 9 vector found at installation.
extern pc::Handler OldKeyboardVector;

void InstallKeyboard();
void RestoreKeyboard();
void ClearKeys();
void KeyboardHandler();

// The analogue joystick on the game port.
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

// The controls, rebuilt from the keys and the joystick.
void ControlsUpdate();
void ControlsExitProc();

// The 54 Hz timer interrupt.
void TimerExitProc();
void TimerHandler();
void SetTimerRate(uint16_t Hz);
void RestoreTimerRate();

// Every timer interrupt, wrapping at 256.
extern uint8_t TickCount;
// Set by TimerStart when a joystick answered; the handler reads it each tick.
extern uint8_t JoystickActive;
// The interrupt 8 vector found at TimerStart.
extern pc::Handler OldTimerVector;

// The parts of ResetInputGlobals, each beside the globals it clears.
void ResetControlsGlobals();
void ResetJoystickGlobals();
void ResetKeyboardGlobals();
void ResetTimerGlobals();
