// The 54 Hz timer interrupt.
#pragma once

#include <cstdint>

#include "pc/types.h"

void TimerStart();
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
// Its globals back at zero: a part of ResetInputGlobals.
void ResetTimerGlobals();
