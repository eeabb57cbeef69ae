// Whole runs of the continue screen through cont-replay, in a game folder
// made for the purpose: the countdown, the continue inputs and the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/frame_render.h"
#include "tests/host/png_read.h"
#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

using test::Bytes;

struct Outcome {
  int code = -1;
  long long millis = -1;  // machine time at the end
  std::string err;
};

Outcome RunIn(const test::TempDir& dir, std::vector<std::string> options, const std::string& script = "") {
  options.push_back("--");
  options.push_back("-RUN");
  const auto result = test::RunReplay(dir.path(), options, script);
  Outcome run;
  run.code = result.exit_code;
  run.err = result.err;
  run.millis = test::ParseReplayEnd(result.out).millis;
  return run;
}

uint32_t PictureRgb(uint8_t index) {
  uint8_t rgb[3];
  test::PictureColour(index, rgb);
  return uint32_t{host::DacTo8Bit(rgb[0])} << 16 | uint32_t{host::DacTo8Bit(rgb[1])} << 8 |
         host::DacTo8Bit(rgb[2]);
}

uint32_t Background(int x, int y) { return PictureRgb(test::BackgroundPixel(x, y)); }

constexpr int kDigitX = 140;
constexpr int kDigitY = 50;

TEST(ContinueRunTest, CountdownRunsOutWith100AndLeavesTheFiles) {
  test::TempDir dir;
  test::WriteGameFolder(dir.path());
  const Outcome run = RunIn(dir, {"--shot", "1:" + (dir / "step0.png").string(), "--shot",
                              "3:" + (dir / "step1.png").string(), "--shot",
                              "60:" + (dir / "end.png").string()});
  EXPECT_EQ(run.code, 100) << run.err;
  // Ten steps of 1000 pauses of 2 ms, then the fade.
  EXPECT_GE(run.millis, 20000);
  EXPECT_LT(run.millis, 23000);
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG"), test::ConfigBytes({}));
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.TOP"), test::ScoreBytes());

  const test::Picture step0 = test::ReadPng(dir / "step0.png");
  ASSERT_EQ(step0.width, 320);
  ASSERT_EQ(step0.height, 200);
  const int wide = kDigitX + test::DigitWidth(0) - 1;  // inside digit 0 only
  EXPECT_EQ(step0.At(kDigitX, kDigitY), PictureRgb(test::DigitColour(0)));
  EXPECT_EQ(step0.At(wide, kDigitY + 44), PictureRgb(test::DigitColour(0)));
  EXPECT_EQ(step0.At(kDigitX, kDigitY + 45), Background(kDigitX, kDigitY + 45));
  EXPECT_EQ(step0.At(10, 10), Background(10, 10));
  // The credits line in font colours 254 and 253, set to greys 50 and 30
  // straight in the DAC; the hole in the glyph shows the picture.
  EXPECT_EQ(step0.At(240, 185), 0xCACACAu);
  EXPECT_EQ(step0.At(245, 192), 0x797979u);
  EXPECT_EQ(step0.At(242, 188), Background(242, 188));

  // The next step restores the strip: what digit 0 covered beyond the
  // narrower digit 1 is picture again.
  const test::Picture step1 = test::ReadPng(dir / "step1.png");
  ASSERT_EQ(step1.width, 320);
  EXPECT_EQ(step1.At(kDigitX, kDigitY), PictureRgb(test::DigitColour(1)));
  EXPECT_EQ(step1.At(wide, kDigitY + 10), Background(wide, kDigitY + 10));

  // The fade leaves every colour black.
  const test::Picture end = test::ReadPng(dir / "end.png");
  ASSERT_EQ(end.width, 320);
  EXPECT_EQ(end.rgb, std::vector<uint8_t>(end.rgb.size(), 0));
}

struct InputCase {
  const char* name;
  const char* script;
  uint8_t credits;
  int code;
  // When the run ends, in ms of machine time: a run that ends before its
  // input could have reached it ended for another reason.
  long long earliest_end, latest_end;
};

// Test listings show the case by its name, not as raw bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class ContinueInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(ContinueInputTest, EndsAsTheInputSays) {
  const InputCase& c = GetParam();
  test::TempDir dir;
  test::GameFolder game;
  game.credits = c.credits;
  test::WriteGameFolder(dir.path(), game);
  const Outcome run = RunIn(dir, {}, c.script);
  EXPECT_EQ(run.code, c.code) << run.err;
  EXPECT_GE(run.millis, c.earliest_end);
  EXPECT_LT(run.millis, c.latest_end);
  Bytes cfg = test::ConfigBytes(game);
  if (c.code == 10) {
    cfg[29] = static_cast<uint8_t>(c.credits - 1);
    // The joystick state the run detected is saved with it.
    cfg[1] = std::string(c.script).find("joy") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG"), cfg);
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.TOP"), test::ScoreBytes());
  EXPECT_FALSE(std::filesystem::exists(dir / "ZUNKO.$CF"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ZUNKO.$TP"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ContinueInputTest,
    ::testing::Values(
        InputCase{"Enter", "5 key down 1c\n", 3, 10, 5000, 7500},
        InputCase{"Space", "5 key down 39\n", 3, 10, 5000, 7500},
        InputCase{"Escape", "5 key down 01\n", 3, 10, 5000, 7500},
        InputCase{"Fire1Key", "5 key down 1d\n", 3, 10, 5000, 7500},
        InputCase{"Fire2Key", "5 key down 38\n", 1, 10, 5000, 7500},
        // Held from the start: the first pause of the first step ends it,
        // once the picture is up.
        InputCase{"StickButtonHeldFromStart", "0 joy 50 50 1\n", 255, 10, 1000, 2500},
        InputCase{"OtherKey", "5 key down 1e\n7 key up 1e\n", 3, 100, 20000, 23000},
        InputCase{"DuringLastDigit", "19.5 key down 1c\n", 3, 100, 20000, 23000},
        // Nothing to pay with: refused, the countdown runs out.
        InputCase{"NoCreditsLeft", "1 key down 1c\n", 0, 100, 20000, 23000},
        InputCase{"WindowClosed", "5 close\n", 3, 255, 5000, 5100}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(ContinueRunTest, ContinueWithoutScoreFileMakesOneOfZeros) {
  test::TempDir dir;
  test::GameFolder game;
  game.with_top = false;
  test::WriteGameFolder(dir.path(), game);
  EXPECT_EQ(RunIn(dir, {}, "3 key down 39\n").code, 10);
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.TOP"), Bytes(100, 0));
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG")[29], 2);
}

// A digit set with fewer than ten images: the missing digits show as
// nothing and the countdown still takes its ten steps.
TEST(ContinueRunTest, MissingDigitsShowAsNothing) {
  test::TempDir dir;
  test::GameFolder game;
  game.digits = 3;
  test::WriteGameFolder(dir.path(), game);
  const Outcome run = RunIn(dir, {"--shot", "7:" + (dir / "step3.png").string()});
  EXPECT_EQ(run.code, 100) << run.err;
  EXPECT_GE(run.millis, 20000);
  const test::Picture step3 = test::ReadPng(dir / "step3.png");
  ASSERT_EQ(step3.width, 320);
  for (int x = kDigitX; x < kDigitX + test::DigitWidth(0); x += 7)
    EXPECT_EQ(step3.At(x, kDigitY + 20), Background(x, kDigitY + 20)) << x;
}

// The tune plays through the card; without a card or mouse the program
// runs the same.
TEST(ContinueRunTest, MusicPlaysAndAMachineWithoutCardStillRuns) {
  test::TempDir dir;
  test::GameFolder game;
  game.sound_device = 2;
  test::WriteGameFolder(dir.path(), game);
  EXPECT_EQ(RunIn(dir, {"--wav", (dir / "music.wav").string()}).code, 100);
  const Bytes wav = test::ReadBytes(dir / "music.wav");
  ASSERT_GT(wav.size(), 44u + 100000);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  const uint32_t rate = wav[24] | wav[25] << 8 | wav[26] << 16 | uint32_t{wav[27]} << 24;
  EXPECT_GT(rate, 4000u);
  // Not silence: the square wave swings both ways.
  const auto [low, high] = std::minmax_element(wav.begin() + 44, wav.end());
  EXPECT_LT(*low, 0x70);
  EXPECT_GT(*high, 0x90);

  // The card sits where the settings say the game set it up.
  test::TempDir moved;
  game.sb_port = 0x240;
  game.sb_irq = 5;
  test::WriteGameFolder(moved.path(), game);
  EXPECT_EQ(RunIn(moved, {"--wav", (moved / "music.wav").string()}).code, 100);
  EXPECT_EQ(test::ReadBytes(moved / "music.wav").size(), wav.size());

  test::TempDir bare;
  test::WriteGameFolder(bare.path(), game);
  const Outcome run = RunIn(bare, {"--no-sound-card", "--no-mouse", "--wav", (bare / "music.wav").string()});
  EXPECT_EQ(run.code, 100) << run.err;
  EXPECT_EQ(test::ReadBytes(bare / "music.wav").size(), 44u);
}

}  // namespace
