// The ring between the machine and the sound device: what reaches the
// device, and which shortfalls count as underruns. A simulated wall clock
// drives both sides: the machine hands over a millisecond of samples each
// millisecond (paced to the wall clock, as in cont), the device takes its
// buffer at its own period.
#include "host/sound_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace host {
namespace {

using std::chrono::microseconds;

constexpr uint32_t kRate = 16393;
constexpr std::size_t kDevice = 512;
constexpr std::size_t kQueue = kRate * 90 / 1000;

struct Device {
  double period_us;            // how often it takes kDevice samples
  double seconds = 20;         // how long the run lasts
  double stall_at = -1;        // the machine stops handing over samples ...
  double stall_seconds = 0;    // ... for this long
};

struct Heard {
  unsigned underruns = 0;
  std::size_t silent_after_start = 0;  // silent samples once playing began
};

// Sample values never 128, so silence shows.
Heard Play(const Device& d) {
  SoundRing ring;
  ring.Start(kRate, kDevice, kQueue);
  const SoundRing::Clock::time_point origin{};
  uint64_t made = 0;
  double next_device_us = 0;
  bool started = false;
  Heard heard;
  std::vector<uint8_t> block(kDevice);
  for (int64_t ms = 0; ms < static_cast<int64_t>(d.seconds * 1000); ++ms) {
    const double now_s = static_cast<double>(ms) / 1000;
    const bool stalled = d.stall_at >= 0 && now_s >= d.stall_at && now_s < d.stall_at + d.stall_seconds;
    if (!stalled) {
      // Everything due by now: a stalled machine catches up at once.
      const uint64_t due = static_cast<uint64_t>(ms + 1) * kRate / 1000;
      std::vector<uint8_t> samples(due - made, 200);
      ring.Put(samples.data(), samples.size(), kRate, static_cast<pc::Time>(ms + 1) * pc::kMillisecond);
      made = due;
    }
    while (next_device_us < static_cast<double>(ms + 1) * 1000) {
      ring.Take(block.data(), block.size(), 128, origin + microseconds(static_cast<int64_t>(next_device_us)));
      for (const uint8_t v : block) {
        started = started || v != 128;
        if (started && v == 128) ++heard.silent_after_start;
      }
      next_device_us += d.period_us;
    }
  }
  heard.underruns = ring.underruns();
  return heard;
}

const double kTruePeriodUs = 1e6 * kDevice / kRate;  // 31,233 us

TEST(SoundRingTest, ADeviceAtItsRatePlaysEverySampleWithoutAnUnderrun) {
  const Heard heard = Play({kTruePeriodUs});
  EXPECT_EQ(heard.underruns, 0u);
  EXPECT_EQ(heard.silent_after_start, 0u);
}

// SDL's dummy driver waits whole milliseconds between its callbacks: 31
// where 512 samples at 16393 Hz last 31.23, so it takes the samples up to
// 0.7 % faster than they come and, some 13 s in, asks for samples the
// machine has not made yet because they are not yet due. No sample was
// late: that is no underrun.
TEST(SoundRingTest, ADeviceFasterThanTheWallClockIsNoUnderrun) {
  for (const double period_us : {31000.0, 31080.0}) {
    SCOPED_TRACE(period_us);
    const Heard heard = Play({period_us});
    EXPECT_GT(heard.silent_after_start, 0u);  // it did run short
    EXPECT_EQ(heard.underruns, 0u);
  }
}

// A machine that falls behind by more than the queue leaves the device
// without samples that were due: an underrun, once for each stall.
TEST(SoundRingTest, AStalledMachineIsAnUnderrun) {
  for (const double stall : {0.2, 0.5}) {
    SCOPED_TRACE(stall);
    const Heard heard = Play({kTruePeriodUs, 20, 10, stall});
    EXPECT_EQ(heard.underruns, 1u);
    EXPECT_GT(heard.silent_after_start, 0u);
  }
  // Within the queue nothing is missed.
  const Heard short_stall = Play({kTruePeriodUs, 20, 10, 0.05});
  EXPECT_EQ(short_stall.underruns, 0u);
  EXPECT_EQ(short_stall.silent_after_start, 0u);
}

}  // namespace
}  // namespace host
