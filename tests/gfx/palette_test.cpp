#include <vector>

#include "gfx_fixture.h"
#include "pc/front_end.h"

namespace {

// Records, at the start of each retrace, the master volume and the DAC.
struct Recorder : pc::FrontEnd {
  std::vector<int> volumes;
  std::vector<std::vector<uint8_t>> dacs;
  std::vector<pc::Time> times;
  void OnFrame(const pc::DisplayFrame& frame, pc::Time now) override {
    volumes.push_back(MasterVolume);
    dacs.emplace_back(frame.dac, frame.dac + 768);
    times.push_back(now);
  }
};

class PaletteTest : public GfxTest {
 protected:
  // Runs FadeOut from `work` with the volume at `volume`, recording what
  // each retrace saw; returns the final volume.
  int Fade(const Palette& work, uint8_t volume) {
    machine().SetFrontEnd(&recorder);
    WorkPalette = work;
    MasterVolume = volume;
    Run(test::Returns(), [] {
      pc::Registers r;
      r.ax = 0x0013;
      pc::Int10(r);
      // Something the fade must replace: it starts from WorkPalette.
      pc::OutPort(0x3C8, 253);
      for (int i = 0; i < 3; ++i) pc::OutPort(0x3C9, 30);
      FadeOut();
    });
    machine().SetFrontEnd(nullptr);
    return MasterVolume;
  }
  Recorder recorder;
};

Palette Filled(uint8_t value) {
  Palette p;
  p.fill(value);
  return p;
}

struct FadeCase {
  uint8_t largest;
  uint8_t volume_before;
  uint8_t volume_after;
};

class FadeVolume : public PaletteTest, public ::testing::WithParamInterface<FadeCase> {};

// One pass more than the largest value, each pass one retrace and 10 off
// the volume while it is above 10.
TEST_P(FadeVolume, PassesAndVolume) {
  Palette work = Filled(0);
  work[100] = GetParam().largest;
  work[7] = static_cast<uint8_t>(GetParam().largest / 2);
  EXPECT_EQ(Fade(work, GetParam().volume_before), GetParam().volume_after);
  EXPECT_EQ(recorder.volumes.size(), GetParam().largest + 1u);
  for (uint8_t v : FadePalette) ASSERT_EQ(v, 0);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(vga().dac()[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeVolume,
                         ::testing::Values(FadeCase{63, 255, 5}, FadeCase{0, 255, 245},
                                           FadeCase{5, 255, 195}, FadeCase{5, 10, 10},
                                           FadeCase{5, 11, 1}));

TEST_F(PaletteTest, FullFadeStepsTheVolumeDownAndHoldsIt) {
  Fade(Filled(63), 255);
  std::vector<int> expected;
  for (int pass = 1; pass <= 64; ++pass) expected.push_back(pass <= 25 ? 255 - 10 * pass : 5);
  EXPECT_EQ(recorder.volumes, expected);
}

TEST_F(PaletteTest, FadeStartsFromTheWorkPaletteNotTheDac) {
  Palette work = Filled(0);
  work[253 * 3] = 10;
  work[253 * 3 + 1] = 20;
  work[253 * 3 + 2] = 12;
  Fade(work, 255);
  ASSERT_GE(recorder.dacs.size(), 3u);
  // The first retrace still shows the direct write; the second the first pass.
  EXPECT_EQ(recorder.dacs[0][253 * 3], 30);
  EXPECT_EQ((std::vector<int>(recorder.dacs[1].begin() + 253 * 3, recorder.dacs[1].begin() + 256 * 3)),
            (std::vector<int>{9, 19, 11, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(WorkPalette[253 * 3], 10);  // the fade darkens its own copy
}

TEST_F(PaletteTest, UploadBeginsAtARetraceStart) {
  machine().SetFrontEnd(&recorder);
  pc::Time done = 0;
  Palette p;
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i % 64);
  Run(test::Returns(), [&] {
    pc::Registers r;
    r.ax = 0x0013;
    pc::Int10(r);
    // Start inside a retrace: the upload must wait for the next one.
    while (!(pc::InPort(0x3DA) & 8)) {
    }
    UploadPalette(p);
    done = pc::Machine::Current().Now();
  });
  machine().SetFrontEnd(nullptr);
  ASSERT_GE(recorder.times.size(), 2u);
  // 768 data writes and the index after the retrace began, nothing more.
  EXPECT_LT(done - recorder.times.back(), 800 * pc::kMicrosecond);
  EXPECT_GT(done - recorder.times.back(), 768 * pc::kMicrosecond);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(vga().dac()[i], p[i]) << i;
}

}  // namespace
