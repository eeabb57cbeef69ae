// Pitch tables for both output rates and the channel reset.
#include <array>

#include "tests/music/music_fixture.h"

namespace {

struct PitchCase {
  uint16_t rate;
  // A channel's step is this value divided by its period.
  uint32_t pitch_clock;
  std::array<uint16_t, 36> steps;
};

// Halving the rate doubles the step, so the lower rate's first 24 steps equal the higher rate's
// last 24, one octave of 12 notes along.
TEST(PitchTables, BothOutputRates) {
  const PitchCase cases[] = {
      {16393, 54754, {64,  68,  72,  76,  81,  85,  90,  96,  102, 108, 114, 121,
                      128, 135, 144, 152, 161, 171, 181, 192, 203, 215, 228, 242,
                      256, 271, 287, 304, 322, 342, 362, 383, 406, 430, 456, 483}},
      {8196, 109515, {128, 135, 144, 152, 161, 171, 181, 192, 203, 215, 228, 242,
                      256, 271, 287, 304, 322, 342, 362, 383, 406, 430, 456, 483,
                      512, 542, 574, 608, 645, 683, 724, 767, 812, 861, 912, 966}},
  };
  for (const PitchCase& c : cases) {
    BuildPitchTables(c.rate);
    EXPECT_EQ(PitchClock, c.pitch_clock) << c.rate;
    std::array<uint16_t, 36> got{};
    // The copy is not bounded by got, so StepTable may hold no more than 36 entries.
    std::copy(std::begin(StepTable), std::end(StepTable), got.begin());
    EXPECT_EQ(got, c.steps) << c.rate;
  }
}

TEST(ResetChannels, SilencesEveryChannelAndKeepsTheRest) {
  for (MusicChannel& c : MusicChannels) {
    // The stale values differ from those expected after the reset, so a cleared field that was
    // left alone shows up.
    c = MusicChannel{{0x2000, 77}, 500, 10, 300, 0x180, 9, 48, true, 428, 214, -3, 4, true, true};
  }
  ResetChannels();
  for (const MusicChannel& c : MusicChannels) {
    EXPECT_EQ(c.End, 0);
    // Steps count 256ths of a sample byte: 0x2000 advances 32 bytes per output byte, while End at
    // 0 keeps the channel silent.
    EXPECT_EQ(c.Step, 0x2000);
    EXPECT_EQ(c.LoopStart, 0);
    EXPECT_EQ(c.LoopLength, 0);
    EXPECT_EQ(c.SlideSpeed, 0);
    EXPECT_EQ(c.TargetPeriod, 0);
    EXPECT_FALSE(c.TonePortamento);
    EXPECT_FALSE(c.PeriodSlide);
    // Kept: sample pointer, fraction, volume, volume slide, period.
    EXPECT_EQ(c.Sample, (pc::FarPtr{0x2000, 77}));
    EXPECT_EQ(c.Fraction, 9);
    EXPECT_EQ(c.Volume, 48);
    EXPECT_EQ(c.VolumeSlide, 4);
    EXPECT_EQ(c.Period, 428);
    EXPECT_TRUE(c.Muted);
  }
}

}  // namespace
