// A fresh machine and a zeroed input layer for each test: under DOS every
// global started at zero, and the tests of one process share the globals.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "services/services.h"
#include "input/input.h"
#include "input/input_internal.h"
#include "pc/bios_data.h"
#include "pc/game_port.h"
#include "pc/keyboard_controller.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/pit.h"
#include "pc/vga.h"
#include "tests/support/run_program.h"
#include "pc/pc.h"

inline void ResetInputLayer() {
  ResetServicesGlobals();
  ResetInputGlobals();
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
