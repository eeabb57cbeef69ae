/*
 * Checks how held keys and the joystick become the eight Controls flags, first with updates called
 * by hand, then through the machine's timer interrupt. A key travels from KeyTable to KeySnapshot
 * to its flag: an update sets flags from the snapshot the update before it left, then copies the
 * table anew. Joystick flags skip the snapshot and arrive in the same update, so key tests need
 * two updates where joystick tests need one.
 */
#include <algorithm>
#include <vector>

#include "input_fixture.h"

namespace {

using ControlsTest = InputTest;

TEST_F(ControlsTest, ConfiguredKeysReachTheFlagsOneUpdateLate) {
  const uint8_t keys[6] = {0x4B, 0x4D, 0x48, 0x50, 0x38, 0x1D};
  for (int i = Left; i <= Fire2; ++i) {
    ResetInputLayer();
    std::copy(keys, keys + 6, ConfigRecord.KeyCodes);
    KeyTable[keys[i]] = 1;
    ControlsUpdate();
    EXPECT_EQ(Controls[i], 0) << "flag " << i << " on the first update";
    EXPECT_TRUE(std::equal(KeySnapshot, KeySnapshot + 256, KeyTable));
    ControlsUpdate();
    // All eight flags are compared, so a key that also set a second flag would show.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(Controls[j], j == i) << "flag " << j << " for key " << i;
    KeyTable[keys[i]] = 0;
    ControlsUpdate();
    EXPECT_EQ(Controls[i], 1) << "release also arrives a tick late";
    ControlsUpdate();
    EXPECT_EQ(Controls[i], 0);
  }
}

TEST_F(ControlsTest, KeyCodesTheHandlerNeverSetsNeverFire) {
  ConfigRecord.KeyCodes[Fire1] = 0xB8;  // above 127
  // 0xB8 without its top bit is 0x38, so a lookup that masked the code would find this key held
  // and set the flag.
  KeyTable[0x38] = 5;
  ControlsUpdate();
  ControlsUpdate();
  EXPECT_EQ(Controls[Fire1], 0);
}

struct JoyCase {
  const char* name;
  uint8_t present;
  uint8_t joy[8];
  uint8_t controls[8];
};

class ControlsJoystickTest : public InputTest, public ::testing::WithParamInterface<JoyCase> {};

TEST_P(ControlsJoystickTest, JoystickFlagsCountOnlyWithJoystickPresentOne) {
  const JoyCase c = GetParam();
  ConfigRecord.JoystickPresent = c.present;
  // KeyTable stays empty, so this key adds nothing and the flags come from JoyState alone.
  ConfigRecord.KeyCodes[Fire1] = 0x38;
  std::copy(c.joy, c.joy + 8, JoyState);
  ControlsUpdate();
  EXPECT_TRUE(std::equal(Controls, Controls + 8, c.controls));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsJoystickTest,
    ::testing::Values(
        JoyCase{"Present", 1, {1, 0, 0, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 1, 1, 1, 1}},
        JoyCase{"Absent", 0, {1, 0, 0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Only exactly 1 means present.
        JoyCase{"PresentTwo", 2, {0, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        JoyCase{"ButtonsThreeFour", 1, {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ControlsTest, ButtonAndKeyForOneControlStayOnWhileEitherIsHeld) {
  ConfigRecord.JoystickPresent = 1;
  ConfigRecord.KeyCodes[Fire1] = 0x1D;
  JoyState[JoyButton1] = 1;
  KeyTable[0x1D] = 1;
  ControlsUpdate();
  ControlsUpdate();
  EXPECT_EQ(Controls[Fire1], 1);
  JoyState[JoyButton1] = 0;
  ControlsUpdate();
  EXPECT_EQ(Controls[Fire1], 1) << "key still held";
  JoyState[JoyButton1] = 1;
  // The first update after this still reads the snapshot with the key down. The second reads it as
  // up, so then only the button can keep the flag set.
  KeyTable[0x1D] = 0;
  ControlsUpdate();
  ControlsUpdate();
  EXPECT_EQ(Controls[Fire1], 1) << "button still held";
}

// Through the machine: the keyboard interrupt fills the table, the timer
// interrupt takes the snapshot, and the flag follows one tick later.
struct TickTrace {
  int snapshot_tick = -1;
  int fire_tick = -1;
  // 0xFF is neither flag value, so it can't be mistaken for a flag that was read.
  uint8_t fire_when_snapshot_set = 0xFF;
};
TickTrace g_trace;

void HoldAltUntilFire1() {
  ControlsStart();
  TimerStart();
  pc::Machine::Current().keyboard().PushByte(0x38);
  int ticks = 0;
  uint8_t last = TickCount;
  while (ticks < 20 && g_trace.fire_tick < 0) {
    pc::Delay(1);
    if (TickCount == last) continue;
    // The cast keeps the count right when the byte counter wraps: from 255 to 1 the difference is
    // -254, which becomes 2.
    ticks += static_cast<uint8_t>(TickCount - last);
    last = TickCount;
    if (g_trace.snapshot_tick < 0 && KeySnapshot[0x38] != 0) {
      g_trace.snapshot_tick = ticks;
      g_trace.fire_when_snapshot_set = Controls[Fire1];
    }
    if (Controls[Fire1] != 0) g_trace.fire_tick = ticks;
  }
}

TEST_F(ControlsTest, HeldKeySetsFireOneTickAfterTheSnapshotSeesIt) {
  ConfigRecord.KeyCodes[Fire1] = 0x38;
  g_trace = TickTrace{};
  test::RunProgram(machine, test::Returns(), HoldAltUntilFire1);
  ASSERT_GE(g_trace.snapshot_tick, 0);
  EXPECT_EQ(g_trace.fire_when_snapshot_set, 0);
  EXPECT_EQ(g_trace.fire_tick, g_trace.snapshot_tick + 1);
}

uint8_t g_fire1_seen, g_fire2_seen, g_fire3_seen;

void WatchFireControls() {
  ControlsStart();
  TimerStart();
  // About ten ticks at 54 Hz, time for several updates after detection.
  pc::Delay(200);
  g_fire1_seen = Controls[Fire1];
  g_fire2_seen = Controls[Fire2];
  g_fire3_seen = Controls[Fire3];
}

TEST_F(ControlsTest, StickButtonsFireThroughTheTimerOnceDetected) {
  machine.game_port().Attach();
  machine.game_port().SetStick(50, 50, 0x3);
  test::RunProgram(machine, test::Returns(), WatchFireControls);
  EXPECT_EQ(ConfigRecord.JoystickPresent, 1);
  EXPECT_EQ(g_fire1_seen, 1);
  EXPECT_EQ(g_fire2_seen, 1);
  EXPECT_EQ(g_fire3_seen, 0);
}

}  // namespace
