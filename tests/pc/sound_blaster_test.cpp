/*
 * Plays blocks through an emulated Sound Blaster and checks the samples, the interrupts and their
 * timing. The fixture joins memory, DMA controller and card: ProgramDma points channel 1 at a
 * patterned ring, StartBlock or Dsp sends the commands, and At moves the clock so that the card
 * fetches bytes and hands them to on_samples. The tests share the clock `now`, which Dsp also
 * moves on. The DMA channel is programmed before a block starts, since the card draws its bytes
 * from there.
 */
#include "pc/sound_blaster.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pc {
namespace {

constexpr uint16_t kReset = 0x06, kReadData = 0x0A, kWrite = 0x0C, kAvailable = 0x0E;
// On a 64K page boundary, so the DMA address is 0 and the page register alone places the ring.
constexpr uint32_t kRing = 0x20000;

class SoundBlasterTest : public testing::Test {
 protected:
  SoundBlasterTest() {
    // Stores one rate per sample, so a test can check the rate for every byte played.
    sb.on_samples = [this](const uint8_t* s, size_t count, uint32_t r) {
      samples.insert(samples.end(), s, s + count);
      rates.insert(rates.end(), count, r);
    };
    // Neighbouring bytes differ and the pattern repeats only after 256, so a skipped or doubled
    // byte shows up in a comparison.
    for (uint32_t i = 0; i < 1024; ++i) memory->At(kRing + i) = static_cast<uint8_t>(i * 7 + 1);
  }
  void At(Time t) {
    now = t;
    sb.Advance(now);
  }
  // Sends command bytes 10 us apart, time enough for the write port to be ready again. On return
  // `now` is 10 us past the last write, and the card has not yet been advanced to it.
  void Dsp(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) {
      sb.Advance(now);
      sb.Write(kWrite, b);
      now += 10 * kMicrosecond;
    }
  }
  // Channel 1 auto-initialising over `ring` bytes at kRing.
  void ProgramDma(uint16_t ring) {
    // The channel is masked while it is being set up and unmasked last, so no transfer can see
    // half an address or count.
    dma.Write(0x0A, 0x05);
    // Resets the byte flip-flop; the address and count ports take the low byte first only from
    // that state.
    dma.Write(0x0C, 0);
    dma.Write(0x0B, 0x59);
    dma.Write(0x02, 0x00);
    dma.Write(0x02, 0x00);
    dma.Write(0x83, kRing >> 16);
    // The controller counts one less than the length: a ring of 984 is written as 983 = 0x3D7, so
    // 0xD7 and then 0x03.
    dma.Write(0x03, static_cast<uint8_t>((ring - 1) & 0xFF));
    dma.Write(0x03, static_cast<uint8_t>((ring - 1) >> 8));
    dma.Write(0x0A, 0x01);
  }
  // Starts a block of `n` bytes at time constant `tc`; returns its start.
  Time StartBlock(uint8_t tc, uint16_t n) {
    // Speaker on, time constant, then single-cycle output with the low byte of the length less
    // one. The high byte is left out because it starts the block.
    Dsp({0xD1, 0x40, tc, 0x14, static_cast<uint8_t>((n - 1) & 0xFF)});
    const Time start = now;
    sb.Advance(now);
    // Written directly rather than through Dsp, which would move the clock 10 us on; `now` thus
    // stays at the exact start.
    sb.Write(kWrite, static_cast<uint8_t>((n - 1) >> 8));
    return start;
  }

  // The order of these members matters: dma refers to the memory and sb to dma, so each must be
  // constructed after the one it uses.
  std::unique_ptr<Memory> memory = std::make_unique<Memory>();
  Dma dma{*memory};
  int irqs = 0;
  SoundBlaster sb{dma, 1, [this] { ++irqs; }};
  std::vector<uint8_t> samples;
  std::vector<uint32_t> rates;
  Time now = 1 * kMillisecond;
};

TEST_F(SoundBlasterTest, ResetAnswersAAhAfter100Microseconds) {
  At(now);
  sb.Write(kReset, 1);
  At(now + 3 * kMicrosecond);
  sb.Write(kReset, 0);
  const Time dropped = now;
  EXPECT_EQ(sb.NextEvent(), dropped + SoundBlaster::kResetTime);
  At(dropped + SoundBlaster::kResetTime - 1);
  EXPECT_EQ(sb.Read(kAvailable) & 0x80, 0);
  At(dropped + SoundBlaster::kResetTime);
  EXPECT_EQ(sb.Read(kAvailable) & 0x80, 0x80);
  EXPECT_EQ(sb.Read(kReadData), 0xAA);
  EXPECT_EQ(sb.Read(kAvailable) & 0x80, 0);
}

// The line must stay high for 3 us; a shorter pulse resets nothing.
TEST_F(SoundBlasterTest, AResetPulseShorterThan3MicrosecondsIsNeverAnswered) {
  At(now);
  sb.Write(kReset, 1);
  At(now + 2 * kMicrosecond);
  sb.Write(kReset, 0);
  EXPECT_EQ(sb.NextEvent(), kNever);
  At(now + 1 * kMillisecond);
  EXPECT_EQ(sb.Read(kAvailable) & 0x80, 0);
}

TEST_F(SoundBlasterTest, WritePortIsBusyForAFewMicrosecondsAfterEachWrite) {
  At(now);
  EXPECT_EQ(sb.Read(kWrite) & 0x80, 0);
  sb.Write(kWrite, 0xD1);
  EXPECT_EQ(sb.Read(kWrite) & 0x80, 0x80);
  At(now + SoundBlaster::kBusyTime - 1);
  EXPECT_EQ(sb.Read(kWrite) & 0x80, 0x80);
  // One past the previous probe, which makes exactly kBusyTime since the write.
  At(now + 1);
  EXPECT_EQ(sb.Read(kWrite) & 0x80, 0);
}

TEST_F(SoundBlasterTest, VersionIsTwoPointOne) {
  Dsp({0xE1});
  EXPECT_EQ(sb.Read(kReadData), 2);
  EXPECT_EQ(sb.Read(kReadData), 1);
}

// A time constant gives a period of 256 - tc microseconds: 195 gives 61 us and 1000000 / 61 =
// 16393 Hz, rounded down.
struct RateCase {
  uint8_t tc;
  uint32_t rate;
  Time period;
};

class SoundBlasterRate : public SoundBlasterTest, public testing::WithParamInterface<RateCase> {};

TEST_P(SoundBlasterRate, BlockOfNBytesTakesNPeriodsAndInterruptsOnce) {
  const RateCase& c = GetParam();
  constexpr uint16_t kBlock = 328;
  // Room for three blocks, so the second block reads on into fresh bytes instead of wrapping to
  // the start.
  ProgramDma(3 * kBlock);
  EXPECT_EQ(sb.rate(), 0u);
  const Time start = StartBlock(c.tc, kBlock);
  EXPECT_EQ(sb.rate(), c.rate);
  EXPECT_EQ(sb.NextEvent(), start + kBlock * c.period);

  // The first sample is due one full period after the start, so just before the tenth period ends
  // there are nine.
  At(start + 10 * c.period - 1);
  EXPECT_EQ(samples.size(), 9u);
  At(start + kBlock * c.period - 1);
  EXPECT_EQ(samples.size(), kBlock - 1u);
  EXPECT_EQ(irqs, 0);
  At(start + kBlock * c.period);
  ASSERT_EQ(samples.size(), kBlock);
  EXPECT_EQ(irqs, 1);
  EXPECT_FALSE(sb.playing());
  for (uint32_t i = 0; i < kBlock; ++i) ASSERT_EQ(samples[i], memory->At(kRing + i)) << i;
  for (uint32_t r : rates) ASSERT_EQ(r, c.rate);

  // The block is single-cycle: although the DMA channel is auto-initialising, nothing more is
  // played until another command.
  At(now + 100 * kMillisecond);
  EXPECT_EQ(samples.size(), kBlock);
  EXPECT_EQ(irqs, 1);
  EXPECT_EQ(sb.NextEvent(), kNever);

  // Acknowledged, the next block goes on where the DMA channel stands.
  sb.Read(kAvailable);
  // No time constant is sent, since the earlier one still holds.
  Dsp({0x14, (kBlock - 1) & 0xFF, (kBlock - 1) >> 8});
  At(now + kBlock * c.period);
  ASSERT_EQ(samples.size(), 2u * kBlock);
  EXPECT_EQ(samples[kBlock], memory->At(kRing + kBlock));
  EXPECT_EQ(irqs, 2);
}

INSTANTIATE_TEST_SUITE_P(TimeConstants, SoundBlasterRate,
                         testing::Values(RateCase{195, 16393, 61 * kMicrosecond},
                                         RateCase{134, 8196, 122 * kMicrosecond}));

TEST_F(SoundBlasterTest, WithoutAnAcknowledgeTheLineStaysUp) {
  ProgramDma(8);
  const Time start = StartBlock(195, 4);
  At(start + 4 * 61 * kMicrosecond);
  Dsp({0x14, 3, 0});
  At(now + 4 * 61 * kMicrosecond);
  EXPECT_EQ(samples.size(), 8u);
  EXPECT_EQ(irqs, 1);  // no new edge for the interrupt controller
}

TEST_F(SoundBlasterTest, SpeakerOffPlaysSilence) {
  ProgramDma(16);
  Dsp({0xD3});
  Dsp({0x40, 195, 0x14, 3, 0});
  At(now + 4 * 61 * kMicrosecond);
  // The ring holds 1, 8, 15, 22, but 0x80, the middle of the unsigned 8-bit range, is what comes
  // out.
  EXPECT_EQ(samples, (std::vector<uint8_t>(4, 0x80)));
}

TEST_F(SoundBlasterTest, HaltStopsFetchingWithoutAnInterrupt) {
  ProgramDma(984);
  const Time start = StartBlock(195, 328);
  At(start + 100 * 61 * kMicrosecond);
  Dsp({0xD0});
  const size_t played = samples.size();
  EXPECT_GE(played, 100u);
  At(now + 1 * kSecond);
  EXPECT_EQ(samples.size(), played);
  EXPECT_EQ(irqs, 0);
  EXPECT_EQ(sb.NextEvent(), kNever);
}

TEST_F(SoundBlasterTest, MaskedChannelStallsTheDspUntilUnmasked) {
  ProgramDma(984);
  // Masks channel 1 again, undoing the last step of ProgramDma.
  dma.Write(0x0A, 0x05);
  const Time start = StartBlock(195, 10);
  At(start + 1 * kSecond);
  EXPECT_TRUE(samples.empty());
  EXPECT_EQ(irqs, 0);
  EXPECT_LE(sb.NextEvent(), now + 61 * kMicrosecond);  // it keeps looking

  // The DSP notices within a sample period and then keeps its pace.
  dma.Write(0x0A, 0x01);
  const Time resumed = sb.NextEvent();
  At(resumed);
  EXPECT_EQ(samples.size(), 1u);
  // The first byte came at `resumed` and the others follow one period apart, so the tenth is due
  // nine periods later, and just before that there are nine.
  At(resumed + 9 * 61 * kMicrosecond - 1);
  EXPECT_EQ(samples.size(), 9u);
  EXPECT_EQ(irqs, 0);
  At(resumed + 9 * 61 * kMicrosecond);
  ASSERT_EQ(samples.size(), 10u);
  EXPECT_EQ(irqs, 1);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(samples[i], memory->At(kRing + i));
}

TEST_F(SoundBlasterTest, ResetAbortsABlock) {
  ProgramDma(984);
  const Time start = StartBlock(195, 328);
  At(start + 10 * 61 * kMicrosecond);
  sb.Write(kReset, 1);
  sb.Write(kReset, 0);
  At(now + 1 * kSecond);
  // Ten periods had passed at the reset, and the count must not have grown a second later.
  EXPECT_EQ(samples.size(), 10u);
  EXPECT_EQ(irqs, 0);
  EXPECT_FALSE(sb.speaker_on());
}

}  // namespace
}  // namespace pc
