// The program's own keyboard handler on interrupt 9: a table of the keys
// held down, and the emergency exit on Alt+Q.
#pragma once

#include <cstdint>

#include "pc/types.h"

// Key-down counts by set-1 scan code (release bit removed): 0 = up, else the
// make codes seen since the key went down. Only entries 0..127 are written.
extern uint8_t KeyTable[256];
// The interrupt 9 vector found at installation.
extern pc::Handler OldKeyboardVector;
// Its globals back at zero: a part of ResetInputGlobals.
void ResetKeyboardGlobals();

void InstallKeyboard();
void RestoreKeyboard();
void ClearKeys();
void KeyboardHandler();
