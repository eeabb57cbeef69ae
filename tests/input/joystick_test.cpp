/*
 * Checks the joystick from raw count to direction flags. JoystickSample measures each axis as a
 * count in JoyX and JoyY and reads the buttons into JoyState. TimerStart detects a stick and, if
 * there is one, takes its resting position as the centre and derives a low and a high threshold
 * for each axis. JoystickRead samples again and compares the counts with those thresholds, so the
 * stick has to be attached and centred before TimerStart and moved only afterwards.
 */
#include "input_fixture.h"

namespace {

class JoystickTest : public InputTest {
 protected:
  void AttachStick(uint8_t x, uint8_t y, uint8_t buttons = 0) {
    machine.game_port().Attach();
    machine.game_port().SetStick(x, y, buttons);
  }
};

void SampleOnce() { JoystickSample(); }

TEST_F(JoystickTest, EmptyPortCountsToThePassLimit) {
  test::RunProgram(machine, test::Returns(), SampleOnce);
  EXPECT_EQ(JoyX, 15536);
  EXPECT_EQ(JoyY, 15536);
  for (int b = JoyButton1; b <= JoyButton4; ++b) EXPECT_EQ(JoyState[b], 0);
}

bool g_interrupts_after_sample;
pc::Time g_start_took;

void StartTimerOnly() {
  const pc::Time before = pc::Machine::Current().Now();
  TimerStart();
  g_start_took = pc::Machine::Current().Now() - before;
  // Read after TimerStart has returned, so sampling that left interrupts disabled would show here.
  g_interrupts_after_sample = pc::InterruptsEnabled();
}

TEST_F(JoystickTest, DetectionFailsWithNothingOnThePort) {
  // Starting from 1 proves that detection itself clears the setting; a zeroed record would pass
  // even if nothing wrote to it.
  ConfigRecord.JoystickPresent = 1;  // whatever the file held
  test::RunProgram(machine, test::Returns(), StartTimerOnly);
  EXPECT_EQ(ConfigRecord.JoystickPresent, 0);
  EXPECT_EQ(JoystickActive, 0);
  EXPECT_TRUE(g_interrupts_after_sample);
  EXPECT_EQ(JoyLowX, 0);
  EXPECT_EQ(JoyHighX, 0);
  // One sample that counts to the limit, and no pause for a stick to settle.
  EXPECT_LT(g_start_took, 20 * pc::kMillisecond);
}

TEST_F(JoystickTest, CentredStickIsDetectedAndCalibrated) {
  AttachStick(50, 50);
  test::RunProgram(machine, test::Returns(), StartTimerOnly);
  EXPECT_EQ(ConfigRecord.JoystickPresent, 1);
  EXPECT_EQ(JoystickActive, 1);
  // The 100 ms pause before the calibration, and the samples' few ms.
  EXPECT_GE(g_start_took, 100 * pc::kMillisecond);
  EXPECT_LT(g_start_took, 105 * pc::kMillisecond);
  // One port read a microsecond: about 24 us plus half of 1.1 ms.
  EXPECT_GT(JoyCentreX, 450);
  EXPECT_LT(JoyCentreX, 700);
  // Both axes stand at 50, so their counts must agree exactly.
  EXPECT_EQ(JoyCentreY, JoyCentreX);
  // The half is an integer division: a centre of 575 gives 575 - 287 = 288 as the low threshold
  // and 575 + 287 = 862 as the high one.
  EXPECT_EQ(JoyLowX, JoyCentreX - JoyCentreX / 2);
  EXPECT_EQ(JoyHighX, JoyCentreX + JoyCentreX / 2);
  EXPECT_EQ(JoyLowY, JoyCentreY - JoyCentreY / 2);
  EXPECT_EQ(JoyHighY, JoyCentreY + JoyCentreY / 2);
}

struct Position {
  uint8_t x, y;
  bool left, right, up, down;
};

class JoystickPositionTest : public JoystickTest,
                             public ::testing::WithParamInterface<Position> {};

// Carry the test parameter into the program; set before RunProgram starts it.
uint8_t g_position_x, g_position_y;

void CalibrateThenMove() {
  TimerStart();
  // Moving the stick before TimerStart would make the new position the centre, and no direction
  // would be set.
  pc::Machine::Current().game_port().SetStick(g_position_x, g_position_y, 0);
  JoystickRead();
}

// With about 24 + 11 counts per unit of travel, the centre is near 574 and the thresholds near 287
// and 861. Position 0 counts about 24 and 100 about 1124, both outside them; 35 and 65 count about
// 409 and 739, which stay between them and set nothing.
TEST_P(JoystickPositionTest, PositionGivesDirections) {
  const Position p = GetParam();
  AttachStick(50, 50);
  g_position_x = p.x;
  g_position_y = p.y;
  test::RunProgram(machine, test::Returns(), CalibrateThenMove);
  EXPECT_EQ(JoyState[JoyLeft], p.left);
  EXPECT_EQ(JoyState[JoyRight], p.right);
  EXPECT_EQ(JoyState[JoyUp], p.up);
  EXPECT_EQ(JoyState[JoyDown], p.down);
}

INSTANTIATE_TEST_SUITE_P(Stick, JoystickPositionTest,
                         ::testing::Values(Position{50, 50, false, false, false, false},
                                           Position{0, 50, true, false, false, false},
                                           Position{100, 50, false, true, false, false},
                                           Position{50, 0, false, false, true, false},
                                           Position{50, 100, false, false, false, true},
                                           Position{0, 100, true, false, false, true},
                                           Position{100, 0, false, true, true, false},
                                           Position{35, 65, false, false, false, false}));

// The thresholds themselves: a count equal to one sets its direction.
struct Threshold {
  const char* name;
  // An offset of 0 puts the threshold on the count itself. A low offset of -1 puts it one below,
  // so the count is just too high for left or up.
  int low_offset, high_offset;  // threshold minus the measured count
  bool low_side, high_side;
};

class JoystickThresholdTest : public JoystickTest,
                              public ::testing::WithParamInterface<Threshold> {};

uint16_t g_count_x, g_count_y;

// Leaves out TimerStart, so no calibration replaces the thresholds set here. They are placed
// around a count measured first, which spares the test from knowing the exact count for a stick
// position.
void SampleThenReadWithThresholds() {
  JoystickSample();
  g_count_x = JoyX;
  g_count_y = JoyY;
  const Threshold t = JoystickThresholdTest::GetParam();
  JoyLowX = static_cast<uint16_t>(JoyX + t.low_offset);
  JoyHighX = static_cast<uint16_t>(JoyX + t.high_offset);
  JoyLowY = static_cast<uint16_t>(JoyY + t.low_offset);
  JoyHighY = static_cast<uint16_t>(JoyY + t.high_offset);
  JoystickRead();
}

TEST_P(JoystickThresholdTest, CountAtThresholdCounts) {
  const Threshold t = GetParam();
  // Different positions give the axes different counts, so a mix-up of X and Y would show.
  AttachStick(30, 70);
  test::RunProgram(machine, test::Returns(), SampleThenReadWithThresholds);
  // The read must have measured what the sample before it did.
  EXPECT_EQ(JoyX, g_count_x);
  EXPECT_EQ(JoyY, g_count_y);
  EXPECT_EQ(JoyState[JoyLeft], t.low_side);
  EXPECT_EQ(JoyState[JoyRight], t.high_side);
  EXPECT_EQ(JoyState[JoyUp], t.low_side);
  EXPECT_EQ(JoyState[JoyDown], t.high_side);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, JoystickThresholdTest,
    ::testing::Values(Threshold{"AtLow", 0, 10, true, false},
                      Threshold{"JustAboveLow", -1, 10, false, false},
                      Threshold{"AtHigh", -10, 0, false, true},
                      Threshold{"JustBelowHigh", -10, 1, false, false},
                      // Thresholds still 0 (before calibration): never both.
                      Threshold{"BothMet", 0, 0, true, false}),
    [](const auto& c) { return std::string(c.param.name); });

struct ButtonCase {
  // For example, 0x5 is buttons 1 and 3, and 0xA is buttons 2 and 4.
  uint8_t pressed;  // bit 0..3 = buttons 1..4
};

class JoystickButtonTest : public JoystickTest,
                           public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(JoystickButtonTest, ButtonsAreReadRightAfterTheTrigger) {
  AttachStick(50, 50, GetParam().pressed);
  test::RunProgram(machine, test::Returns(), SampleOnce);
  for (int b = 0; b < 4; ++b) {
    // Relies on the four button entries of JoyState lying next to each other in button order.
    EXPECT_EQ(JoyState[JoyButton1 + b], (GetParam().pressed >> b) & 1) << "button " << b + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, JoystickButtonTest,
                         ::testing::Values(ButtonCase{0x0}, ButtonCase{0x1}, ButtonCase{0x2},
                                           ButtonCase{0x5}, ButtonCase{0xA}, ButtonCase{0xF}));

}  // namespace
