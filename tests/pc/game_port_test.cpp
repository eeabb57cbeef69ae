/*
 * Drives a GamePort on simulated time, where Advance takes an absolute time rather than a step. A
 * port write fires the axis one-shots; a read then shows low bits set while they run and high bits
 * clear for pressed buttons. Without Attach, reads stay 0xFF.
 */
#include "pc/game_port.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

struct AxisCase {
  uint8_t position;
  Time length;
};
void PrintTo(const AxisCase& c, std::ostream* os) { *os << "position " << int{c.position}; }

class GamePortAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(GamePortAxis, OneShotLastsBasePlusPosition) {
  const AxisCase& c = GetParam();
  const Time fire = 3 * kMillisecond;
  GamePort port;
  port.Attach();
  port.SetStick(c.position, 50, 0);
  // Firing at a nonzero time catches a length counted from zero instead of from the write.
  port.Advance(fire);
  port.Write(0, 0);
  port.Advance(fire + c.length - 1);
  EXPECT_EQ(port.Read(0) & 0x01, 0x01);
  port.Advance(fire + c.length);
  EXPECT_EQ(port.Read(0) & 0x01, 0x00);
  // Stick B's one-shots never end.
  EXPECT_EQ(port.Read(0) & 0x0C, 0x0C);
}

// Lengths are 24 us plus 11 us per position, so 50 gives 24 + 550 = 574; 200 is held to the length
// of 100.
INSTANTIATE_TEST_SUITE_P(Positions, GamePortAxis,
                         testing::Values(AxisCase{0, 24 * kMicrosecond},
                                         AxisCase{50, 574 * kMicrosecond},
                                         AxisCase{100, 1124 * kMicrosecond},
                                         AxisCase{200, 1124 * kMicrosecond}));

TEST(GamePort, AxesAreIndependentAndRefire) {
  GamePort port;
  port.Attach();
  port.SetStick(0, 100, 0);
  port.Write(0, 0);
  port.Advance(100 * kMicrosecond);
  EXPECT_EQ(port.Read(0) & 0x03, 0x02);  // x done, y running
  port.Advance(2 * kMillisecond);
  EXPECT_EQ(port.Read(0) & 0x03, 0x00);
  port.Write(0, 0);
  EXPECT_EQ(port.Read(0) & 0x03, 0x03);
}

TEST(GamePort, WithoutAStickTheAxesNeverDrop) {
  GamePort port;
  port.Write(0, 0);
  port.Advance(10 * kSecond);
  EXPECT_EQ(port.Read(0), 0xFF);
  EXPECT_FALSE(port.attached());
}

TEST(GamePort, ButtonsReadZeroWhilePressed) {
  GamePort port;
  port.Attach();
  EXPECT_EQ(port.Read(0) & 0xF0, 0xF0);  // attached with all buttons up
  // The high nibble is the inverted button mask, so 0x4 gives 0xB0; the last case checks that
  // releasing sets the bits again.
  const struct {
    uint8_t pressed;
    uint8_t bits;
  } cases[] = {{0x1, 0xE0}, {0x2, 0xD0}, {0x4, 0xB0}, {0x8, 0x70}, {0xF, 0x00}, {0x0, 0xF0}};
  for (const auto& c : cases) {
    port.SetStick(50, 50, c.pressed);
    EXPECT_EQ(port.Read(0) & 0xF0, c.bits) << int{c.pressed};
  }
}

}  // namespace
}  // namespace pc
