#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

using KeyboardTest = InputTest;

std::vector<int> g_counts;

void HoldKeyWithRepeats() {
  InstallKeyboard();
  for (int i = 0; i < 300; ++i) {
    PressByte(0x1E);  // A, typematic make codes
    g_counts.push_back(KeyTable[0x1E]);
  }
  PressByte(0xE0);
  PressByte(0xFF);
  g_counts.push_back(KeyTable[0x1E]);
  PressByte(0x9E);
  g_counts.push_back(KeyTable[0x1E]);
  PressByte(0x9E);  // a release for a key already up
  g_counts.push_back(KeyTable[0x1E]);
}

TEST_F(KeyboardTest, RepeatsCountUpWrapTo128AndReleaseClears) {
  g_counts.clear();
  test::RunProgram(machine, test::Returns(), HoldKeyWithRepeats);
  std::vector<int> expected;
  for (int i = 1; i <= 255; ++i) expected.push_back(i);
  for (int i = 128; i < 128 + 45; ++i) expected.push_back(i);
  expected.push_back(128 + 44);  // E0 and FF leave the table alone
  expected.push_back(0);
  expected.push_back(0);
  EXPECT_EQ(g_counts, expected);
}

std::vector<int> g_extended;

void ExtendedKeysCountAsTheirBaseCode() {
  InstallKeyboard();
  // Key 60h held: the E0 prefix, which read as a code would be its
  // release, leaves it held.
  PressByte(0x60);
  PressByte(0xE0);
  PressByte(0x4B);  // grey left arrow
  g_extended = {KeyTable[0x4B], KeyTable[0xE0 & 0x7F]};
  PressByte(0xE0);
  PressByte(0xCB);
  g_extended.push_back(KeyTable[0x4B]);
  PressByte(0x00);  // overrun, taken as the make code of key 0
  g_extended.push_back(KeyTable[0]);
}

TEST_F(KeyboardTest, ExtendedKeysAndOverrunByte) {
  test::RunProgram(machine, test::Returns(), ExtendedKeysCountAsTheirBaseCode);
  EXPECT_EQ(g_extended, (std::vector<int>{1, 1, 0, 1}));
}

struct HeldBefore {
  int alt_entry, a_entry, a_after_repeat;
  bool bios_key_waiting;
  uint8_t shift_state;
  bool bios_saw_later_keys;
};
HeldBefore g_held;

void KeysHeldBeforeInstallation() {
  pc::PokeB(pc::kBiosDataSeg, pc::kBdaShiftState, 0x40);  // Caps Lock on
  PressByte(0x38);  // Alt down, seen by the BIOS
  PressByte(0x1E);  // A down: a key in the BIOS buffer
  InstallKeyboard();
  g_held.alt_entry = KeyTable[0x38];
  g_held.a_entry = KeyTable[0x1E];
  pc::Registers r;
  r.set_ah(0x01);
  pc::Int16(r);
  g_held.bios_key_waiting = !r.zero_flag;
  g_held.shift_state = pc::PeekB(pc::kBiosDataSeg, pc::kBdaShiftState);
  PressByte(0x1E);  // first typematic repeat
  g_held.a_after_repeat = KeyTable[0x1E];
  r = pc::Registers{};
  r.set_ah(0x01);
  pc::Int16(r);
  g_held.bios_saw_later_keys = !r.zero_flag;
  RestoreKeyboard();
}

TEST_F(KeyboardTest, KeysHeldAtInstallationReadUpUntilTheirNextMakeCode) {
  test::RunProgram(machine, test::Returns(), KeysHeldBeforeInstallation);
  EXPECT_EQ(g_held.alt_entry, 0);
  EXPECT_EQ(g_held.a_entry, 0);
  EXPECT_EQ(g_held.a_after_repeat, 1);
  EXPECT_FALSE(g_held.bios_key_waiting);
  // Alt's held state is dropped, the lock states stay.
  EXPECT_EQ(g_held.shift_state, 0x40);
  EXPECT_FALSE(g_held.bios_saw_later_keys);
}

pc::Handler g_bios_int9;
pc::Handler g_bios_int8;

std::vector<uint8_t> g_sequence;

void PressSequenceThenWait() {
  g_bios_int9 = pc::GetIntVec(9);
  g_bios_int8 = pc::GetIntVec(8);
  pc::ConsoleStart();
  ControlsStart();
  TimerStart();
  for (uint8_t b : g_sequence) PressByte(b);
  pc::Delay(100);
}

std::string TextRow0(pc::Machine& m, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text.push_back(static_cast<char>(m.memory().At(pc::kTextSeg, static_cast<uint16_t>(2 * i))));
  }
  return text;
}

struct EmergencyCase {
  const char* name;
  std::vector<uint8_t> bytes;
  bool exits;
};

class EmergencyExitTest : public InputTest,
                          public ::testing::WithParamInterface<EmergencyCase> {};

TEST_P(EmergencyExitTest, AltWithQEndsWithMessageAndCode255) {
  g_sequence = GetParam().bytes;
  test::RunProgram(machine, GetParam().exits ? test::Halts(255) : test::Returns(), PressSequenceThenWait);
  // Whichever way the program ended, the exit chain put the machine back.
  EXPECT_EQ(pc::GetIntVec(9), g_bios_int9);
  EXPECT_EQ(pc::GetIntVec(8), g_bios_int8);
  EXPECT_EQ(machine.pit().mode(), 2);
  EXPECT_EQ(machine.pit().divisor(), 65535u);
  const std::string message = "Emergency exit by users request.";
  if (!GetParam().exits) {
    EXPECT_NE(TextRow0(machine, message.size()), message);
    return;
  }
  EXPECT_EQ(machine.vga().mode(), 3);
  EXPECT_EQ(TextRow0(machine, message.size()), message);
  for (size_t i = 0; i < message.size(); ++i) {
    EXPECT_EQ(machine.memory().At(pc::kTextSeg, static_cast<uint16_t>(2 * i + 1)), 0x0F)
        << "attribute of column " << i;
  }
  // The line end moved the cursor to the next row.
  EXPECT_EQ(machine.memory().At(pc::kBiosDataSeg, pc::kBdaCursor), 0);
  EXPECT_EQ(machine.memory().At(pc::kBiosDataSeg, pc::kBdaCursor + 1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EmergencyExitTest,
    ::testing::Values(EmergencyCase{"AltThenQ", {0x38, 0x10}, true},
                      EmergencyCase{"QThenAlt", {0x10, 0x38}, true},
                      EmergencyCase{"RightAltThenQ", {0xE0, 0x38, 0x10}, true},
                      EmergencyCase{"QThenRightAlt", {0x10, 0xE0, 0x38}, true},
                      EmergencyCase{"AltReleasedBeforeQ", {0x38, 0xB8, 0x10}, false},
                      EmergencyCase{"QAlone", {0x10, 0x10, 0x90}, false}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
