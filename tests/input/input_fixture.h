// A fresh machine and a zeroed input layer for each test: under DOS every
// global started at zero, and the tests of one process share the globals.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "services/config.h"
#include "input/controls.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "input/timer.h"
#include "pc/game_port.h"
#include "pc/keyboard_controller.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/pit.h"
#include "pc/vga.h"
#include "pc/pc.h"

inline void ResetInputLayer() {
  std::memset(KeyTable, 0, sizeof KeyTable);
  std::memset(KeySnapshot, 0, sizeof KeySnapshot);
  std::memset(Controls, 0, sizeof Controls);
  std::memset(JoyState, 0, sizeof JoyState);
  JoyX = JoyY = JoyCentreX = JoyCentreY = 0;
  JoyLowX = JoyHighX = JoyLowY = JoyHighY = 0;
  TickCount = 0;
  JoystickActive = 0;
  OldTimerVector = nullptr;
  OldKeyboardVector = nullptr;
  std::memset(&ConfigRecord, 0, sizeof ConfigRecord);
}

class InputTest : public ::testing::Test {
 protected:
  InputTest() { ResetInputLayer(); }
  pc::Machine machine;
};

// From inside a running program: one scan code byte from the keyboard, and
// time for it to arrive and be handled.
inline void PressByte(uint8_t byte) {
  pc::Machine::Current().keyboard().PushByte(byte);
  pc::Delay(2);
}
