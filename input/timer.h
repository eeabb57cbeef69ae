// The 54 Hz timer interrupt.
#pragma once

void TimerStart();
void TimerExitProc();
