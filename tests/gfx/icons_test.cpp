#include <array>
#include <utility>
#include <vector>

#include "gfx_fixture.h"

namespace {

// DrawImage onto a host buffer the size of the whole 64 KiB window, filled
// with a background, so that a write anywhere outside the screen shows.
class BlitTest : public GfxTest {
 protected:
  static constexpr uint8_t kBackground = 0xEE;
  BlitTest() { window.fill(kBackground); }

  void Draw(const std::vector<uint8_t>& record, int16_t x, int16_t y) {
    Run(test::Returns(), [&] {
      const pc::FarPtr image = pc::GetMem(static_cast<uint16_t>(record.size()));
      pc::CopyToArena(record.data(), image, static_cast<uint16_t>(record.size()));
      DrawImage(image, window.data(), x, y);
    });
  }

  // The blit's defining property: pixel (i, j) of the image lands on
  // (x + i, y + j) when that is on the screen and the pixel is not 0;
  // nothing else in the window changes.
  void ExpectBlit(const std::vector<uint8_t>& record, int16_t x, int16_t y) {
    const int w = record[0] | record[1] << 8;
    const int h = record[2] | record[3] << 8;
    std::array<uint8_t, 65536> want;
    want.fill(kBackground);
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const int sx = x + i, sy = y + j;
        const uint8_t p = record[4 + j * w + i];
        if (sx >= 0 && sx < 320 && sy >= 0 && sy < 200 && p != 0) want[sy * 320 + sx] = p;
      }
    }
    int wrong = 0;
    for (size_t k = 0; k < want.size() && wrong < 5; ++k) {
      if (window[k] != want[k]) {
        ADD_FAILURE() << "offset " << k << " (" << k % 320 << ", " << k / 320 << "): " << int{window[k]}
                      << " instead of " << int{want[k]};
        ++wrong;
      }
    }
  }

  size_t Changed() const {
    size_t n = 0;
    for (uint8_t b : window) n += b != kBackground;
    return n;
  }

  std::array<uint8_t, 65536> window;
};

struct BlitCase {
  const char* name;
  uint16_t w, h;
  int16_t x, y;
};
void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

class Clipping : public BlitTest, public ::testing::WithParamInterface<BlitCase> {};

TEST_P(Clipping, ImageLandsWhereItIsOnScreenAndNowhereElse) {
  const BlitCase& c = GetParam();
  std::vector<uint8_t> record = PatternImage(c.w, c.h);
  // A transparent pixel: (1, 1) where there is one, else (0, 0).
  record[c.w > 1 && c.h > 1 ? 4 + c.w + 1 : 4] = 0;
  Draw(record, c.x, c.y);
  ExpectBlit(record, c.x, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Clipping,
    ::testing::Values(BlitCase{"Inside", 30, 20, 140, 50}, BlitCase{"LastColumnOn319", 30, 20, 290, 5},
                      BlitCase{"OneFurtherRight", 30, 20, 291, 5}, BlitCase{"OnlyLastColumn", 30, 20, -29, 7},
                      BlitCase{"WhollyLeft", 30, 20, -30, 7}, BlitCase{"OnlyLastRow", 30, 20, 8, -19},
                      BlitCase{"WhollyAbove", 30, 20, 8, -20}, BlitCase{"LastRowOn199", 30, 20, 8, 180},
                      BlitCase{"OneFurtherDown", 30, 20, 8, 181}, BlitCase{"WhollyRight", 30, 20, 320, 0},
                      BlitCase{"WhollyBelow", 30, 20, 0, 200}, BlitCase{"TallerThanTheScreen", 10, 300, 50, -40},
                      BlitCase{"WiderThanTheScreen", 400, 3, -40, 100},
                      BlitCase{"CoversEverything", 330, 198, -5, 1}, BlitCase{"BottomRightCorner", 9, 9, 315, 195},
                      BlitCase{"TopLeftCorner", 9, 9, -4, -4}, BlitCase{"OnePixel", 1, 1, 319, 199}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BlitTest, EdgeCasesTouchExactlyTheColumnsTheyShould) {
  const std::vector<uint8_t> record = PatternImage(30, 20);
  Draw(record, -29, 7);
  // Only screen column 0, rows 7..26, carrying the image's last column.
  EXPECT_EQ(Changed(), 20u);
  for (int j = 0; j < 20; ++j) EXPECT_EQ(window[(7 + j) * 320], record[4 + j * 30 + 29]);
}

// Also at the far left and top, where the zero size makes the far edge
// wrap round to 32767; the bytes after the record must not be drawn.
TEST_F(BlitTest, EmptySlotsAndZeroSizesDrawNothing) {
  Run(test::Returns(), [&] {
    DrawImage(pc::FarPtr{}, window.data(), 10, 10);
    for (const auto& record : {ImageBytes(0, 5, {}), ImageBytes(5, 0, {})}) {
      const pc::FarPtr image = pc::GetMem(4);
      pc::CopyToArena(record.data(), image, 4);
      const pc::FarPtr after = pc::GetMem(40000);
      pc::FillMem(after, 40000, 7);
      for (const auto& [x, y] : {std::pair<int16_t, int16_t>{10, 10}, {-32768, 10}, {10, -32768}}) {
        DrawImage(image, window.data(), x, y);
      }
    }
  });
  EXPECT_EQ(Changed(), 0u);
}

// A width whose right edge wraps past 16 bits would read past the image if
// drawn; it is not.
TEST_F(BlitTest, WrappedRightEdgeDrawsNothing) {
  Draw(PatternImage(65300, 1), 300, 0);
  EXPECT_EQ(Changed(), 0u);
}

class IconSetTest : public GfxTest {};

TEST_F(IconSetTest, LoadsEachImageIntoItsSlotAndLeavesTheOthers) {
  const std::vector<std::vector<uint8_t>> images = {PatternImage(3, 2), PatternImage(1, 1),
                                                    PatternImage(40, 45)};
  std::vector<uint8_t> entry;
  for (const auto& image : images) entry.insert(entry.end(), image.begin(), image.end());
  WriteBank({{"contdig.ico", entry}});
  std::vector<std::vector<uint8_t>> loaded;
  pc::FarPtr first_place;
  Run(test::Returns(), [&] {
    InitBankNames();
    IconStart();
    IconTable[5] = pc::FarPtr{0x1234, 8};
    // Reading each header on the way leaves the image blocks where the heap
    // would put them anyway.
    first_place = pc::GetMem(static_cast<uint16_t>(images[0].size()));
    pc::FreeMem(first_place, static_cast<uint16_t>(images[0].size()));
    LoadIconSet("contdig.ico");
    for (int i = 0; i < 3; ++i) {
      std::vector<uint8_t> bytes(images[i].size());
      pc::CopyFromArena(IconTable[i], bytes.data(), static_cast<uint16_t>(bytes.size()));
      loaded.push_back(bytes);
    }
  });
  EXPECT_EQ(loaded, images);
  EXPECT_EQ(IconTable[0], first_place);
  EXPECT_EQ(IconTable[3], pc::FarPtr{});
  EXPECT_EQ(IconTable[5], (pc::FarPtr{0x1234, 8}));
}

TEST_F(IconSetTest, ImagesPastTheLastSlotAreNotLoaded) {
  std::vector<uint8_t> entry;
  for (int i = 0; i < kIconSlots + 5; ++i) {
    const auto image = ImageBytes(1, 1, {static_cast<uint8_t>(i + 1)});
    entry.insert(entry.end(), image.begin(), image.end());
  }
  WriteBank({{"contdig.ico", entry}});
  uint8_t last = 0;
  Run(test::Returns(), [&] {
    InitBankNames();
    IconStart();
    LoadIconSet("contdig.ico");
    last = pc::PeekB(IconTable[kIconSlots - 1].seg, static_cast<uint16_t>(IconTable[kIconSlots - 1].ofs + 4));
  });
  EXPECT_EQ(last, kIconSlots);
}

// Not provided for: an entry that ends inside a record. Pixels cut short
// are transparent; a header cut short gives no image.
struct CutCase {
  std::vector<uint8_t> tail;
  std::vector<uint8_t> slot1;  // empty: no image in slot 1
};

class IconsCutShort : public IconSetTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(IconsCutShort, KeepsOnlyWhatIsThere) {
  std::vector<uint8_t> entry = PatternImage(2, 2);
  entry.insert(entry.end(), GetParam().tail.begin(), GetParam().tail.end());
  WriteBank({{"contdig.ico", entry}});
  std::vector<uint8_t> slot1;
  Run(test::Returns(), [&] {
    InitBankNames();
    IconStart();
    // Junk in the heap where the partial record will go.
    const pc::FarPtr junk = pc::GetMem(40000);
    pc::FillMem(junk, 40000, 0x77);
    pc::FreeMem(junk, 40000);
    LoadIconSet("contdig.ico");
    if (IconTable[1] == pc::FarPtr{}) return;
    slot1.resize(GetParam().slot1.size());
    pc::CopyFromArena(IconTable[1], slot1.data(), static_cast<uint16_t>(slot1.size()));
  });
  EXPECT_EQ(slot1, GetParam().slot1);
  EXPECT_NE(IconTable[0], pc::FarPtr{});
  EXPECT_EQ(IconTable[2], pc::FarPtr{});
}

INSTANTIATE_TEST_SUITE_P(Tails, IconsCutShort,
                         ::testing::Values(CutCase{{3, 0, 2, 0, 9, 9, 9}, {3, 0, 2, 0, 9, 9, 9, 0, 0, 0}},
                                           CutCase{{5, 0, 5}, {}}, CutCase{{}, {}}));

TEST_F(IconSetTest, NoMemoryForAnImageEndsInTextModeWithTheEntryName) {
  // Room for the bank's decoder (35,256 bytes), not for a 62,504-byte image.
  config_.heap_end = 0x1000 + 0x0900;
  WriteBank({{"contdig.ico", PatternImage(250, 250)}});
  Run(test::Halts(255), [] {
    pc::ConsoleStart();
    InitBankNames();
    IconStart();
    LoadIconSet("contdig.ico");
  });
  EXPECT_EQ(vga().mode(), 0x03);
  EXPECT_EQ(TextRow(0), "error allocating memory:contdig.ico");
  EXPECT_EQ(IconTable[0], pc::FarPtr{});
}

// A heap of 36,864 bytes, all free again once the decoder's block is given
// back: a 190 x 194 image's record (36,860 pixels and the 4-byte header)
// takes the whole of it, and loads.
TEST_F(IconSetTest, ImageThatTakesAllTheFreeHeapLoads) {
  config_.heap_end = 0x1000 + 0x0900;
  WriteBank({{"contdig.ico", PatternImage(190, 194)}});
  Run(test::Returns(), [] {
    InitBankNames();
    IconStart();
    EXPECT_EQ(pc::MaxAvail(), 36864u);
    LoadIconSet("contdig.ico");
    EXPECT_EQ(pc::MaxAvail(), 0u);
  });
  EXPECT_NE(IconTable[0], pc::FarPtr{});
}

TEST_F(IconSetTest, RecordTooLargeForSixteenBitsEndsWithTheAbortLine) {
  WriteBank({{"contdig.ico", ImageBytes(256, 256, std::vector<uint8_t>(100, 1))}});
  Run(test::Aborts(255, "Damaged entry in bank: CONTDIG.ICO"), [] {
    pc::ConsoleStart();
    InitBankNames();
    IconStart();
    LoadIconSet("contdig.ico");
  });
}

}  // namespace
