// The countdown's timing as a player sees it, to the millisecond of
// machine time: when each digit comes on the screen, when the fade begins,
// and when the program ends, for a countdown that runs out and for one cut
// short by a continue. Read from the frames cont-replay writes, each named
// by the machine time of the retrace that first showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/frame_render.h"
#include "tests/host/png_read.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kDigitX = 140;
constexpr int kDigitY = 50;

uint32_t PictureRgb(uint8_t index) {
  uint8_t rgb[3];
  test::PictureColour(index, rgb);
  return uint32_t{host::DacTo8Bit(rgb[0])} << 16 | uint32_t{host::DacTo8Bit(rgb[1])} << 8 |
         host::DacTo8Bit(rgb[2]);
}

struct Timeline {
  int code = -1;
  long long end_ms = -1;            // machine time at the end
  std::vector<long long> digit_ms;  // digit k first shown at digit_ms[k]
  long long fade_ms = -1;           // the first frame after the digits: the fade's first step
  std::string err;
};

// Runs the test game folder with `script` and reads the frames: a frame
// with the picture's own colours and digit k's colour where the digits go
// shows digit k; the first frame after a digit that does not is the fade's.
Timeline RunAndRead(const std::string& script) {
  test::TempDir dir;
  test::WriteGameFolder(dir.path());
  const auto run = test::RunReplay(dir.path(), {"--frames", (dir / "frames").string(), "--", "-RUN"}, script);
  Timeline t;
  t.code = run.exit_code;
  t.err = run.err;
  t.end_ms = test::ParseReplayEnd(run.out).millis;
  std::vector<std::filesystem::path> frames;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "frames")) frames.push_back(entry.path());
  std::sort(frames.begin(), frames.end());
  const uint32_t background = PictureRgb(test::BackgroundPixel(10, 10));
  for (const auto& frame : frames) {
    const test::Picture picture = test::ReadPng(frame);
    const long long ms = std::stoll(frame.stem().string());
    const size_t next = t.digit_ms.size();
    const bool picture_shown = picture.width == 320 && picture.At(10, 10) == background;
    const bool digit_shown =
        next < 10 && picture.At(kDigitX, kDigitY) == PictureRgb(test::DigitColour(static_cast<int>(next)));
    if (picture_shown && digit_shown) {
      t.digit_ms.push_back(ms);
    } else if (next > 0) {
      t.fade_ms = ms;
      break;
    }
  }
  return t;
}

// Digit k is drawn 1000 pauses of 2 ms, and a few bus cycles, after digit
// k - 1, and shows from the next retrace (70.086 a second): each stays on
// the screen 2000 ms, give or take the 14.3 ms of one retrace.
const std::vector<long long> kDigitsOn = {142, 2140, 4137, 6135, 8132, 10130, 12142, 14139, 16137, 18134};

void ExpectEachDigitAbout2000Ms(const std::vector<long long>& on, long long off) {
  for (size_t k = 0; k < on.size(); ++k) {
    const long long shown = (k + 1 < on.size() ? on[k + 1] : off) - on[k];
    EXPECT_GT(shown, 2000 - 15) << "digit " << k;
    EXPECT_LT(shown, 2000 + 15) << "digit " << k;
  }
}

TEST(CountdownTiming, RunningOutTakesTenStepsThenTheFade) {
  const Timeline t = RunAndRead("");
  EXPECT_EQ(t.code, 100) << t.err;
  EXPECT_EQ(t.digit_ms, kDigitsOn);
  // The last digit's step ends the countdown, and the fade writes one step
  // at each of 64 retraces, each shown from the retrace after; the program
  // ends just after writing the last.
  EXPECT_EQ(t.fade_ms, 20146);
  ExpectEachDigitAbout2000Ms(t.digit_ms, t.fade_ms);
  EXPECT_EQ(t.end_ms, 21032);
}

// Enter at 5 s, during digit 2: the timer's next tick takes the key into
// the snapshot, the next pause of the step sees it, and the fade begins
// at once; the program ends as long after as when the countdown ran out.
TEST(CountdownTiming, AContinueEndsTheStepItCameIn) {
  const Timeline t = RunAndRead("5 key down 1c\n");
  EXPECT_EQ(t.code, 10) << t.err;
  EXPECT_EQ(t.digit_ms, std::vector<long long>(kDigitsOn.begin(), kDigitsOn.begin() + 3));
  EXPECT_EQ(t.fade_ms, 5036);
  ExpectEachDigitAbout2000Ms(std::vector<long long>(t.digit_ms.begin(), t.digit_ms.end() - 1), t.digit_ms.back());
  EXPECT_EQ(t.end_ms, 5922);
  EXPECT_EQ(t.end_ms - t.fade_ms, 21032 - 20146);
}

}  // namespace
