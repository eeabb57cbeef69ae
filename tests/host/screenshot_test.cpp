// F12's screenshots: the next free cont-NNNN.png, never over a file that
// is there.
#include "host/screenshot.h"

#include <gtest/gtest.h>

#include "tests/host/png_read.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

TEST(ScreenshotTest, TakesTheNextFreeNumberAndKeepsWhatIsThere) {
  test::TempDir dir;
  RgbImage image{320, 200, std::vector<uint8_t>(320 * 200 * 3, 0)};
  // Green of pixel (7, 5), byte 3 * 1607 + 1 = 4822: one lit byte off centre betrays flipped or
  // shifted rows.
  image.rgb[3 * (5 * 320 + 7) + 1] = 200;
  // Number 2 is taken before the first shot, so the second has to step over it to 3.
  test::WriteText(dir / "cont-0002.png", "the player's own");
  const auto first = WriteScreenshot(dir.path(), image);
  const auto second = WriteScreenshot(dir.path(), image);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->filename(), "cont-0001.png");
  EXPECT_EQ(second->filename(), "cont-0003.png");
  EXPECT_EQ(test::ReadText(dir / "cont-0002.png"), "the player's own");
  const test::Picture read = test::ReadPng(*second);
  EXPECT_EQ(read.width, 320);
  EXPECT_EQ(read.height, 200);
  EXPECT_EQ(read.rgb, image.rgb);
  // The folder was not created, so the write fails and no path comes back.
  EXPECT_FALSE(WriteScreenshot(dir / "missing", image));
}

}  // namespace
}  // namespace host
