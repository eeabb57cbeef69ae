#include <string>
#include <vector>

#include "gfx_fixture.h"

namespace {

// A font of `count` frames: frame c is a solid block of colour c + 1 (so a
// frame shows where it landed), Widths[c] wide (default 2) and 3 high.
std::vector<uint8_t> Font(int count, const std::vector<std::pair<int, uint16_t>>& widths) {
  std::vector<uint8_t> entry;
  for (int c = 0; c < count; ++c) {
    uint16_t w = 2;
    for (const auto& [code, width] : widths) {
      if (code == c) w = width;
    }
    const auto frame = ImageBytes(w, 3, std::vector<uint8_t>(w * 3u, static_cast<uint8_t>(c + 1)));
    entry.insert(entry.end(), frame.begin(), frame.end());
  }
  return entry;
}

class FramesTest : public GfxTest {
 protected:
  // Loads the font as "zunko1.jft" and draws `text` at (x, y); whether the
  // steps ran to their end.
  bool DrawWith(const std::vector<uint8_t>& font, int16_t x, int16_t y, const std::string& text) {
    WriteBank({{"zunko1.jft", font}});
    return Run(test::Returns(), [&] {
      StartGraphics();
      LoadFrameSet("zunko1.jft");
      DrawText(x, y, text);
      bank_after = pc::Machine::Current().vga().write_bank();
    });
  }
  // Columns of row `y` on `page` from x0 on, as colours.
  std::vector<int> Row(int page, int y, int x0, int count) {
    std::vector<int> out;
    for (int x = x0; x < x0 + count; ++x) out.push_back(PagePixel(page, static_cast<uint32_t>(y * 320 + x)));
    return out;
  }
  uint8_t bank_after = 0xFF;
};

TEST_F(FramesTest, LoadsFrameNForCodeNAndEmptiesTheRest) {
  WriteBank({{"zunko1.jft", Font(3, {{1, 5}})}});
  std::vector<uint8_t> frame1(4 + 15);
  Run(test::Returns(), [&] {
    StartGraphics();
    FrameSegments[200] = 0x1234;  // emptied before loading
    LoadFrameSet("zunko1.jft");
    pc::CopyFromArena(pc::FarPtr{FrameSegments[1], 0}, frame1.data(), static_cast<uint16_t>(frame1.size()));
  });
  EXPECT_EQ(frame1, ImageBytes(5, 3, std::vector<uint8_t>(15, 2)));
  EXPECT_NE(FrameSegments[0], 0);
  EXPECT_NE(FrameSegments[2], 0);
  for (int c = 3; c < 256; ++c) ASSERT_EQ(FrameSegments[c], 0) << c;
}

struct PenCase {
  const char* name;
  int16_t x;
  std::string text;
  int x0;                 // first column looked at, on row 10
  std::vector<int> row;   // the colours from there
};
void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class TextPen : public FramesTest, public ::testing::WithParamInterface<PenCase> {};

// Frame 'A' (65) is 7 wide, 'B' 3, blank 2, others 2; colour = code + 1.
TEST_P(TextPen, EachFrameAdvancesByItsWidthPlusOne) {
  const PenCase& c = GetParam();
  ConfigRecord.VideoCard = 2;
  ASSERT_TRUE(DrawWith(Font(100, {{'A', 7}, {'B', 3}, {' ', 2}}), c.x, 10, c.text));
  EXPECT_EQ(Row(0, 10, c.x0, static_cast<int>(c.row.size())), c.row);
  // Every frame's top is on row Y.
  EXPECT_EQ(Row(0, 9, 0, 320), std::vector<int>(320, 0));
}

constexpr int A = 'A' + 1, B = 'B' + 1, S = ' ' + 1;

INSTANTIATE_TEST_SUITE_P(
    Cases, TextPen,
    ::testing::Values(
        PenCase{"TwoFrames", 5, "AB", 4, {0, A, A, A, A, A, A, A, 0, B, B, B, 0}},
        PenCase{"BlankAdvancesByItsOwnWidth", 0, "B B", 0, {B, B, B, 0, S, S, 0, B, B, B, 0}},
        // Cut at column 319, frame by frame.
        PenCase{"RightEdge", 310, "AB", 308, {0, 0, A, A, A, A, A, A, A, 0, B, B}},
        // Wholly off the screen to the left, the frame still advances the pen.
        PenCase{"LeftEdge", -10, "BAB", 0, {A, 0, B, B, B, 0}},
        // A code with no frame draws nothing and advances like width 0.
        PenCase{"CodeWithoutFrame", 0, "B\xC8" "B", 0, {B, B, B, 0, 0, B, B, B, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

struct PagesCase {
  uint8_t card;
  bool on_page_1;
  uint8_t bank_after;
};

class TextPages : public FramesTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(TextPages, TwoPageCardsCarryTheTextOnBothPages) {
  ConfigRecord.VideoCard = GetParam().card;
  ASSERT_TRUE(DrawWith(Font(100, {}), 240, 185, "CREDITS: 3"));
  const std::vector<int> page0 = Row(0, 186, 240, 30);
  EXPECT_EQ(page0[0], 'C' + 1);
  EXPECT_EQ(page0[3], 'R' + 1);
  if (GetParam().on_page_1) {
    EXPECT_EQ(Row(1, 186, 240, 30), page0);
  } else {
    EXPECT_EQ(Row(1, 186, 240, 30), std::vector<int>(30, 0));
  }
  EXPECT_EQ(bank_after, GetParam().bank_after);
}

INSTANTIATE_TEST_SUITE_P(Cards, TextPages,
                         ::testing::Values(PagesCase{0, true, 1}, PagesCase{1, true, 1},
                                           PagesCase{2, false, 0}, PagesCase{9, false, 0}));

TEST_F(FramesTest, EmptyTextStillSelectsTheBanks) {
  ConfigRecord.VideoCard = 0;
  ASSERT_TRUE(DrawWith(Font(3, {}), 0, 0, ""));
  EXPECT_EQ(bank_after, 1);
}

TEST_F(FramesTest, FramesPastCode255AreNotLoaded) {
  ConfigRecord.VideoCard = 2;
  std::vector<uint8_t> font = Font(256, {});
  const auto extra = ImageBytes(1, 1, {1});
  for (int i = 0; i < 10; ++i) font.insert(font.end(), extra.begin(), extra.end());
  ASSERT_TRUE(DrawWith(font, 0, 0, ""));
  ASSERT_NE(FrameSegments[255], 0);
  EXPECT_EQ(machine().memory().At(FrameSegments[255], 0), 2);  // frame 255, not an extra
}

TEST_F(FramesTest, NoMemoryForAFrameEndsInTextMode) {
  // Room for the bank's decoder (35,256 bytes) but not for the frame.
  config_.heap_end = 0x1000 + 0x0900;
  WriteBank({{"zunko1.jft", PatternImage(250, 250)}});
  Run(test::Halts(255), [] {
    pc::ConsoleStart();
    InitBankNames();
    LoadFrameSet("zunko1.jft");
  });
  EXPECT_EQ(vga().mode(), 0x03);
  EXPECT_EQ(TextRow(0), "error allocating memory for frames");
}

// Size is 16 bits: the largest record a segment block takes loads; one
// that fits the 16 bits but not a segment block is a request the heap
// cannot meet; one beyond 16 bits is a damaged entry.
TEST_F(FramesTest, RecordSizesAtTheSegmentBlockLimit) {
  const test::Ending loads = test::Returns();
  const test::Ending no_memory = test::Halts(255);
  const test::Ending damaged = test::Aborts(255, "Damaged entry in bank: ZUNKO1.JFT");
  const struct {
    uint16_t width, height;  // record = width x height + 4
    const test::Ending& ending;
  } cases[] = {
      {5, 13103, loads},       // 65,519
      {4, 16379, no_memory},   // 65,520
      {19, 3449, no_memory},   // 65,535
      {255, 257, damaged},     // 65,539
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(uint32_t{c.width} * c.height + 4);
    NewMachine();
    WriteBank({{"zunko1.jft", ImageBytes(c.width, c.height, std::vector<uint8_t>(50, 1))}});
    Run(c.ending, [] {
      pc::ConsoleStart();
      InitBankNames();
      LoadFrameSet("zunko1.jft");
    });
    if (&c.ending == &loads) {
      EXPECT_NE(FrameSegments[0], 0);
    }
    if (&c.ending == &no_memory) {
      EXPECT_EQ(TextRow(0), "error allocating memory for frames");
    }
  }
}

}  // namespace
