#include "pc/pit.h"

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/bios_data.h"
#include "pc/memory.h"
#include "pc/pc.h"
#include "tests/support/run_program.h"

namespace pc {
namespace {

constexpr uint16_t kData = 0, kControl = 3;

// Runs the timer event by event, as the machine does, up to `until`.
int TicksUntil(Pit& pit, const int& ticks, Time until) {
  for (Time t = pit.NextEvent(); t <= until; t = pit.NextEvent()) pit.Advance(t);
  pit.Advance(until);
  return ticks;
}

void Program(Pit& pit, uint8_t control, uint16_t divisor) {
  pit.Write(kControl, control);
  pit.Write(kData, static_cast<uint8_t>(divisor));
  pit.Write(kData, static_cast<uint8_t>(divisor >> 8));
}

TEST(Pit, StartsAsTheBiosLeftItAndKeepsTheExactLongRunRate) {
  int ticks = 0;
  Pit pit([&] { ++ticks; });
  EXPECT_EQ(pit.mode(), 3);
  EXPECT_EQ(pit.divisor(), 65536u);
  // 3600 s * 1193182 / 65536 = 65543.6: no drift from a rounded period.
  EXPECT_EQ(TicksUntil(pit, ticks, 3600 * kSecond), 65543);
}

TEST(Pit, Irq0RateFollowsTheDivisorInModesTwoAndThree) {
  struct Case {
    uint8_t control;
    uint16_t divisor;
    Time span;
    int ticks;
    uint8_t mode;
  };
  const Case cases[] = {
      {0x36, 22095, 10 * kSecond, 540, 3},   // 54.002 Hz
      {0x34, 65535, 10 * kSecond, 182, 2},   // 18.2068 Hz
      {0x34, 0, 10 * kSecond, 182, 2},       // 0 is 65536
      {0x36, 1193, kSecond, 1000, 3},        // 1000.15 Hz
      {0x34, 2, kMillisecond, 596, 2},       // 596,591 Hz
      {0x3C, 65535, 10 * kSecond, 182, 2},   // mode 6 is mode 2
      {0x3E, 22095, 10 * kSecond, 540, 3},   // mode 7 is mode 3
  };
  for (const Case& c : cases) {
    int ticks = 0;
    Pit pit([&] { ++ticks; });
    Program(pit, c.control, c.divisor);
    EXPECT_EQ(pit.mode(), c.mode);
    EXPECT_EQ(pit.divisor(), c.divisor ? c.divisor : 65536u);
    EXPECT_EQ(TicksUntil(pit, ticks, c.span), c.ticks) << "divisor " << c.divisor;
  }
}

TEST(Pit, ReprogrammingStartsANewPeriodFromTheWrite) {
  int ticks = 0;
  Pit pit([&] { ++ticks; });
  pit.Advance(30 * kMillisecond);
  pit.Write(kControl, 0x36);
  EXPECT_EQ(pit.NextEvent(), kNever);  // waits for its count
  pit.Advance(40 * kMillisecond);
  pit.Write(kData, 0x9B);
  pit.Write(kData, 0x2E);  // 11931: 10 ms
  EXPECT_EQ(pit.NextEvent(), 40 * kMillisecond + 11931LL * kSecond / Pit::kInputHz);
  EXPECT_EQ(ticks, 0);
}

TEST(Pit, ANewCountWithoutAControlWordLoadsAtTheEndOfThePeriod) {
  int ticks = 0;
  Pit pit([&] { ++ticks; });
  const Time first = pit.NextEvent();
  pit.Advance(first / 2);
  pit.Write(kData, 0x00);
  pit.Write(kData, 0x10);  // 4096
  EXPECT_EQ(pit.NextEvent(), first);
  pit.Advance(first);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(pit.divisor(), 4096u);
  EXPECT_EQ(pit.NextEvent(), first + 4096LL * kSecond / Pit::kInputHz);
}

TEST(Pit, LatchedCountReadsBackLowThenHighWithinTheDivisor) {
  Pit pit([] {});
  Program(pit, 0x34, 10000);
  pit.Advance(pit.NextEvent() + 2 * kMillisecond);  // 2386 clocks into a period
  pit.Write(kControl, 0x00);
  pit.Advance(pit.NextEvent() - 1);  // the latch holds while time goes on
  const uint16_t count = static_cast<uint16_t>(pit.Read(kData) | (pit.Read(kData) << 8));
  EXPECT_NEAR(count, 10000 - 2386, 2);
}

// A control word that names one byte: that byte alone loads the divisor,
// and each read gives that byte of the count. The read-back command
// latches the count as the latch command does.
TEST(Pit, OneByteAccessLoadsAndReadsThatByte) {
  const struct {
    uint8_t control;
    uint8_t value;
    uint32_t divisor;
    Time into;    // how far into a period the count is latched
    int byte;     // the byte then read
  } cases[] = {{0x14, 200, 200, 50 * kMicrosecond, 200 - 60},
               {0x24, 0x10, 0x1000, kMillisecond, (0x1000 - 1193) >> 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << int{c.control});
    Pit pit([] {});
    pit.Write(kControl, c.control);
    pit.Write(kData, c.value);
    EXPECT_EQ(pit.divisor(), c.divisor);
    pit.Advance(pit.NextEvent() + c.into);
    pit.Write(kControl, 0xC2);  // read-back: latch counter 0's count
    pit.Advance(pit.NextEvent() - 1);
    EXPECT_NEAR(pit.Read(kData), c.byte, 1);
  }
}

// The count as read back `clocks` input clocks into a period. In mode 2 it
// steps down by one per clock from the divisor to 1. In mode 3 (square wave,
// even divisor) it steps down by two and runs through the divisor twice per
// period: reloaded at the start and again at the half, where OUT changes.
TEST(Pit, CountReadsBackByOnesInModeTwoAndByTwosTwicePerPeriodInModeThree) {
  struct Case {
    uint8_t control;
    uint64_t clocks;
    uint16_t count;
  };
  const Case cases[] = {
      {0x34, 1, 999},   {0x34, 250, 750}, {0x34, 500, 500}, {0x34, 999, 1},
      {0x36, 1, 998},   {0x36, 250, 500}, {0x36, 499, 2},   {0x36, 500, 1000},
      {0x36, 501, 998}, {0x36, 750, 500}, {0x36, 999, 2},
  };
  for (const Case& c : cases) {
    Pit pit([] {});
    const Time start = 5 * kMillisecond;
    pit.Advance(start);
    Program(pit, c.control, 1000);
    // The first moment at which `clocks` whole input clocks have passed.
    const Time at = start + static_cast<Time>((c.clocks * kSecond + Pit::kInputHz - 1) / Pit::kInputHz);
    pit.Advance(at);
    pit.Write(kControl, 0x00);  // latch counter 0
    const uint16_t count = static_cast<uint16_t>(pit.Read(kData) | (pit.Read(kData) << 8));
    EXPECT_EQ(count, c.count) << "mode " << (c.control >> 1 & 7) << ", " << c.clocks << " clocks";
  }
}

TEST(BiosTick, CountsAbout18Point2065PerSecond) {
  Machine m;
  test::RunProgram(m, test::Returns(), [] { Delay(60000); });
  const uint32_t ticks = m.memory().At(kBiosDataSeg, kBdaTickCount) |
                         (m.memory().At(kBiosDataSeg, kBdaTickCount + 1) << 8);
  EXPECT_EQ(ticks, 1092u);  // 60 * 1193182 / 65536 = 1092.4
}

}  // namespace
}  // namespace pc
