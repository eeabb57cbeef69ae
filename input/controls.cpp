// The eight control flags, rebuilt on every timer tick from the joystick and
// the configured keys, and the copy of the key table the rest of the program
// reads.
#include "input/input.h"
#include "input/input_internal.h"

#include <cstring>

#include "services/services.h"
#include "pc/pc.h"

uint8_t Controls[8];
uint8_t KeySnapshot[256];

namespace {
pc::Proc ControlsNextExit;
}

void ResetControlsGlobals() {
  std::memset(Controls, 0, sizeof Controls);
  std::memset(KeySnapshot, 0, sizeof KeySnapshot);
  ControlsNextExit = nullptr;
}

void ControlsUpdate() {
  for (uint8_t& flag : Controls) flag = 0;
  if (ConfigRecord.JoystickPresent == 1) {
    for (int i = 0; i < 8; ++i) Controls[i] = JoyState[i];
  }
  // The keys are looked up in the snapshot of the previous update, so they
  // reach the flags one tick late.
  for (int i = Left; i <= Fire2; ++i) {
    if (Controls[i] == 0 && KeySnapshot[ConfigRecord.KeyCodes[i]] != 0) Controls[i] = 1;
  }
  std::memcpy(KeySnapshot, KeyTable, sizeof KeySnapshot);
}

void ControlsStart() {
  InstallKeyboard();
  ControlsNextExit = pc::ExitProc;
  pc::ExitProc = ControlsExitProc;
  ControlsUpdate();
}

void ControlsExitProc() {
  RestoreKeyboard();
  pc::ExitProc = ControlsNextExit;
}
