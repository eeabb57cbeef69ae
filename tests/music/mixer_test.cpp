// The mixer's byte values, stepping, sample ends and loops, muting and the
// ring position, on channels set up by hand.
#include <vector>

#include "tests/music/music_fixture.h"

namespace {

// A sample block of the given bytes on the heap, at offset 0 of its segment.
uint16_t SampleBlock(const std::vector<uint8_t>& bytes) {
  const uint16_t seg = static_cast<uint16_t>(pc::GetMem(static_cast<uint16_t>(bytes.size() + 16)).seg + 1);
  pc::CopyToArena(bytes.data(), {seg, 0}, static_cast<uint16_t>(bytes.size()));
  return seg;
}

// Channel `n` playing `seg` from 0 at `step` and `volume`, all unmuted.
void Play(int n, uint16_t seg, uint16_t length, uint16_t step, uint8_t volume, uint16_t loop_start = 0,
          uint16_t loop_length = 0) {
  MusicChannel& c = MusicChannels[n];
  c.Sample = {seg, 0};
  c.End = length;
  c.Step = step;
  c.Volume = volume;
  c.LoopStart = loop_start;
  c.LoopLength = loop_length;
}

// The paused sequencer leaves the channels to the test.
void PausedRing(uint16_t block = 328) {
  SetUpRing(block);
  SequencerPaused = true;
  MasterVolume = 255;
}

class MixerTest : public MusicTest {};

TEST_F(MixerTest, ByteValuesOfALoneChannel) {
  struct Case {
    uint8_t sample, volume, master, out;
  };
  const Case cases[] = {
      {0x70, 64, 255, 0x9B},  // 112 * 63 / 256 = 27
      {0x80, 64, 255, 0x60},  // -128 * 63 / 256 = -32 (rounded down)
      {0xF0, 64, 255, 0x7C},  // -16 * 63 / 256 = -3.9: -4
      {0x70, 0, 255, 0x80},
      {0x70, 64, 5, 0x80},    // the end of the fade: 64 * 5 / 256 = 1, 112 / 256 = 0
      {0x80, 64, 128, 0x70},  // v 32: -16
      {0x70, 200, 255, 0xB7}, // v held at 127: 112 * 127 / 256 = 55
  };
  for (const Case& c : cases) {
    NewMachine();
    std::vector<uint8_t> block;
    Run(test::Returns(), [&] {
      PausedRing();
      MasterVolume = c.master;
      Play(0, SampleBlock(std::vector<uint8_t>(400, c.sample)), 400, 0x100, c.volume);
      MixBlock();
      block = LastBlock();
    });
    EXPECT_EQ(block, std::vector<uint8_t>(328, c.out))
        << "sample " << std::hex << int{c.sample} << " volume " << std::dec << int{c.volume} << " master "
        << int{c.master};
  }
}

TEST_F(MixerTest, ChannelsAddUp) {
  Run(test::Returns(), [] {
    PausedRing();
    const uint16_t loud = SampleBlock(std::vector<uint8_t>(400, 0x70));
    const uint16_t low = SampleBlock(std::vector<uint8_t>(400, 0x80));
    Play(1, loud, 400, 0x100, 64);
    Play(2, loud, 400, 0x100, 64);
    Play(3, low, 400, 0x100, 64);
    MusicChannels[0].Muted = true;  // channel 0 muted: the block starts from silence
    MixBlock();
    EXPECT_EQ(LastBlock(), std::vector<uint8_t>(328, 0x80 + 27 + 27 - 32));
  });
}

TEST_F(MixerTest, HalfStepReadsEachByteTwice) {
  Run(test::Returns(), [] {
    PausedRing();
    std::vector<uint8_t> ramp(400);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>((i % 8) << 4);
    Play(0, SampleBlock(ramp), 400, 0x80, 64);
    MixBlock();
    const std::vector<uint8_t> block = LastBlock();
    for (int i = 0; i < 16; ++i) {
      const int s = static_cast<int8_t>(ramp[i / 2]);
      EXPECT_EQ(block[i], static_cast<uint8_t>(0x80 + ((s * 63) >> 8))) << "byte " << i;
    }
    EXPECT_EQ(MusicChannels[0].Sample.ofs, 164);
    EXPECT_EQ(MusicChannels[0].Fraction, 0);
  });
}

// The fraction carries from one block to the next.
TEST_F(MixerTest, FractionCarriesOver) {
  Run(test::Returns(), [] {
    PausedRing(100);
    Play(0, SampleBlock(std::vector<uint8_t>(4000, 0x10)), 4000, 0x0155, 64);
    MixBlock();
    // 100 * 0x155 = 0x8534: position 85h, fraction 34h.
    EXPECT_EQ(MusicChannels[0].Sample.ofs, 0x85);
    EXPECT_EQ(MusicChannels[0].Fraction, 0x34);
    MixBlock();
    EXPECT_EQ(MusicChannels[0].Sample.ofs, 0x10A);
    EXPECT_EQ(MusicChannels[0].Fraction, 0x68);
  });
}

TEST_F(MixerTest, UnloopedSampleEndsInSilence) {
  Run(test::Returns(), [] {
    PausedRing();
    Play(0, SampleBlock(std::vector<uint8_t>(100, 0x70)), 100, 0x100, 64, 12, 0);
    MixBlock();
    std::vector<uint8_t> expected(328, 0x80);
    std::fill(expected.begin(), expected.begin() + 100, 0x9B);
    EXPECT_EQ(LastBlock(), expected);
    EXPECT_EQ(MusicChannels[0].End, 0);
    EXPECT_EQ(MusicChannels[0].Sample.ofs, 12);  // the loop start
    MixBlock();
    EXPECT_EQ(LastBlock(), std::vector<uint8_t>(328, 0x80));
  });
}

// On channels 1..3 an ending sample leaves the rest of the block to the
// others.
TEST_F(MixerTest, UnloopedSampleOnAnAddedChannelLeavesTheRest) {
  Run(test::Returns(), [] {
    PausedRing();
    Play(0, SampleBlock(std::vector<uint8_t>(400, 0x70)), 400, 0x100, 64);
    Play(1, SampleBlock(std::vector<uint8_t>(50, 0x70)), 50, 0x100, 64);
    MixBlock();
    const std::vector<uint8_t> block = LastBlock();
    EXPECT_EQ(block[49], 0x80 + 27 + 27);
    EXPECT_EQ(block[50], 0x9B);
    EXPECT_EQ(block[327], 0x9B);
  });
}

TEST_F(MixerTest, LoopWraps) {
  Run(test::Returns(), [] {
    PausedRing(1000);
    std::vector<uint8_t> sample(1000);
    for (std::size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<uint8_t>(i < 200 ? 0x70 : i < 800 ? 0x10 : 0x80);
    Play(0, SampleBlock(sample), 1000, 0x100, 64, 200, 600);
    MixBlock();  // bytes 0..999: the whole sample once
    EXPECT_EQ(MusicChannels[0].End, 1000);
    MixBlock();  // wraps at once to 200, then 200..799 and again from 200
    const std::vector<uint8_t> block = LastBlock();
    EXPECT_EQ(MusicChannels[0].End, 800);
    EXPECT_EQ(block[0], 0x83);    // sample 200: 16 * 63 / 256 = 3
    EXPECT_EQ(block[599], 0x83);  // sample 799
    EXPECT_EQ(block[600], 0x83);  // 200 again, never 800..999 nor 0..199
    for (uint8_t b : block) EXPECT_EQ(b, 0x83);
    EXPECT_EQ(MusicChannels[0].Sample.ofs, 200 + 400);
  });
}

TEST_F(MixerTest, MutedChannelStopsItsSample) {
  Run(test::Returns(), [] {
    PausedRing();
    const uint16_t seg = SampleBlock(std::vector<uint8_t>(4000, 0x70));
    for (int n = 0; n < 4; ++n) Play(n, seg, 4000, 0x100, 64, 0, 0);
    MixBlock();
    MuteAll();
    MixBlock();
    EXPECT_EQ(LastBlock(), std::vector<uint8_t>(328, 0x80));
    for (const MusicChannel& c : MusicChannels) {
      EXPECT_EQ(c.End, 0);
      EXPECT_EQ(c.Sample.ofs, 0);
    }
    UnmuteAll();
    MixBlock();
    EXPECT_EQ(LastBlock(), std::vector<uint8_t>(328, 0x80));  // nothing resumes
  });
}

TEST_F(MixerTest, WritePosCyclesThroughTheRing) {
  Run(test::Returns(), [] {
    PausedRing(164);
    const uint16_t start = RingBuffer.ofs;
    for (const int block : {1, 2, 0, 1, 2, 0}) {
      MixBlock();
      EXPECT_EQ(WritePos, start + block * 164);
    }
  });
}

TEST_F(MixerTest, SequencerTicksOnlyWhenNotPaused) {
  WriteTune(OnePattern());
  Run(test::Returns(), [] {
    StartSong();
    SequencerPaused = true;
    for (int i = 0; i < 10; ++i) MixBlock();
    EXPECT_EQ(PatternPos, 0);
    EXPECT_EQ(TickCounter, 1);
    SequencerPaused = false;
    MixBlock();
    EXPECT_EQ(PatternPos, 16);
    EXPECT_EQ(TickCounter, 6);
  });
}

}  // namespace
