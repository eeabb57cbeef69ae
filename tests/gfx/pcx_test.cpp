#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"
#include "gfx_fixture.h"

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A PCX entry as the loader sees it: a 128-byte header with the
// resolution fields, the pixel data, the marker and 768 palette bytes.
std::vector<uint8_t> MakePcx(uint16_t width, uint16_t height, const std::vector<uint8_t>& data,
                             const std::vector<uint8_t>& palette) {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 0x0A;
  bytes[1] = 5;
  bytes[2] = 1;
  bytes[3] = 8;
  PutWord(bytes, 12, width);
  PutWord(bytes, 14, height);
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.push_back(0x0C);
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  return bytes;
}

std::vector<uint8_t> RampPalette() {
  std::vector<uint8_t> palette(768);
  for (size_t i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(255 - i % 256);
  return palette;
}

class PcxTest : public GfxTest {
 protected:
  // Loads `entry` as "cont3.pcx" on a freshly started screen.
  void Load(const std::vector<uint8_t>& entry) {
    WriteBank({{"cont3.pcx", entry}});
    // Junk on page 0 that the loader must clear first.
    vga().SetMode(0x13, true);
    for (uint32_t i = 0; i < 64000; ++i) vga().Window()[i] = 0xAB;
    ASSERT_TRUE(Run(test::Returns(), [] {
      InitBankNames();
      VideoStart();
      pc::Release(HeapMark);
      StartVideo();
      for (uint16_t i = 0; i < 64000; ++i) pc::VideoWindow()[i] = 0xAB;
      SelectVideoBank(1);
      ShowVideoPage(1);
      LoadPcx("cont3.pcx");
    }));
  }
};

// A picture written by an independent encoder, with the resolution fields
// set as the game's pictures have them.
TEST_F(PcxTest, EncodedPictureShowsPixelForPixelWithItsPalette) {
  const std::filesystem::path pcx = dir_ / "picture.pcx";
  const std::filesystem::path rgb = dir_ / "picture.rgb";
  const std::string make = "convert -size 320x200 -seed 7 plasma:fractal -colors 240 -type Palette '" +
                           pcx.string() + "' && convert '" + pcx.string() + "' -depth 8 'rgb:" +
                           rgb.string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  std::vector<uint8_t> entry = ReadFile(pcx);
  const std::vector<uint8_t> expected_rgb = ReadFile(rgb);
  ASSERT_EQ(expected_rgb.size(), 64000u * 3);
  ASSERT_EQ(entry[65], 1);  // one plane of 8-bit pixels
  PutWord(entry, 12, 320);
  PutWord(entry, 14, 200);
  ConfigRecord.VideoCard = 0;
  Load(entry);

  const uint8_t* file_palette = entry.data() + entry.size() - 768;
  int wrong = 0;
  for (uint32_t i = 0; i < 64000 && wrong < 5; ++i) {
    const uint8_t index = PagePixel(0, i);
    for (int c = 0; c < 3; ++c) {
      if (file_palette[index * 3 + c] != expected_rgb[i * 3 + c]) {
        ADD_FAILURE() << "pixel " << i << " index " << int{index};
        ++wrong;
        break;
      }
    }
  }
  for (int k = 0; k < 256; ++k) {
    uint8_t r, g, b;
    vga().GetDacEntry(static_cast<uint8_t>(k), r, g, b);
    EXPECT_EQ(r, file_palette[k * 3] / 4) << k;
    EXPECT_EQ(g, file_palette[k * 3 + 1] / 4) << k;
    EXPECT_EQ(b, file_palette[k * 3 + 2] / 4) << k;
    EXPECT_EQ(WorkPalette[k * 3], file_palette[k * 3] / 4) << k;
    EXPECT_EQ(FadePalette[k * 3 + 2], file_palette[k * 3 + 2] / 4) << k;
  }
  EXPECT_EQ(vga().write_bank(), 0);
  EXPECT_EQ(vga().StartByte(), 0u);
}

struct DecodeCase {
  const char* name;
  uint16_t width, height;
  std::vector<uint8_t> data;
  // Expected page 0 bytes from offset 0; everything after them must be 0.
  std::vector<uint8_t> screen_start;
};

std::vector<uint8_t> Repeat(size_t count, uint8_t value) { return std::vector<uint8_t>(count, value); }

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Five runs of 63 and one of 10: 325 pixels for a 320-pixel row.
const std::vector<uint8_t> kRowOverrun = {0xFF, 1, 0xFF, 1, 0xFF, 1, 0xFF, 1, 0xFF, 1, 0xCA, 7};

std::vector<DecodeCase> DecodeCases() {
  return {
      {"LiteralsAndRuns", 6, 2, {1, 2, 0xC3, 0xC5, 3, 0xC2, 0, 9, 8, 7, 6, 5, 0xBF},
       Concat({{1, 2, 0xC5, 0xC5, 0xC5, 3}, Repeat(314, 0), {0, 0, 9, 8, 7, 6}})},
      {"CountZeroRunWritesNothingAndEatsItsValue", 3, 1, {0xC0, 0x55, 1, 2, 3}, {1, 2, 3}},
      // The run's last five pixels land at the start of row 1.
      {"RunPastTheLastRowEndSpillsIntoTheNextRow", 320, 1, kRowOverrun,
       Concat({Repeat(315, 1), Repeat(5, 7), Repeat(5, 7)})},
      // Row 1 starts at x = 0 and overwrites the spill with its own data.
      {"NextRowOverwritesTheSpill", 320, 2, Concat({kRowOverrun, {4, 5, 0xC3, 6, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}}),
       Concat({Repeat(315, 1), Repeat(5, 7), {4, 5, 6, 6, 6, 0}})},
      // A 6 x 2 picture whose fields say 4 x 3 is decoded as 4 x 3.
      {"ResolutionFieldsRule", 4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       Concat({{1, 2, 3, 4}, Repeat(316, 0), {5, 6, 7, 8}, Repeat(316, 0), {9, 10, 11, 12}})},
      {"HeightZeroDrawsNothing", 320, 0, {1, 2, 3}, {}},
  };
}

class PcxDecode : public PcxTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(PcxDecode, Decodes) {
  const DecodeCase& c = GetParam();
  Load(MakePcx(c.width, c.height, c.data, RampPalette()));
  for (uint32_t i = 0; i < 64000; ++i) {
    const uint8_t want = i < c.screen_start.size() ? c.screen_start[i] : 0;
    if (PagePixel(0, i) != want) {
      ADD_FAILURE() << "offset " << i << ": " << int{PagePixel(0, i)} << " instead of " << int{want};
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PcxDecode, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Not provided for by the format: pictures that claim more than they
// hold. The decoding stops where the data ends (the rest stays 0, no stale
// buffer bytes come back), and writes stay in the 64 KiB window.
TEST_F(PcxTest, PictureCutShortStopsWhereItsDataEnds) {
  // No palette either: the entry is shorter than 768 bytes.
  std::vector<uint8_t> entry(128, 0);
  PutWord(entry, 12, 320);
  PutWord(entry, 14, 200);
  entry.insert(entry.end(), {1, 2, 3, 0xC2, 4});
  Load(entry);
  const std::vector<uint8_t> want = {1, 2, 3, 4, 4};
  for (uint32_t i = 0; i < 64000; ++i) {
    ASSERT_EQ(PagePixel(0, i), i < want.size() ? want[i] : 0) << i;
  }
  uint8_t r, g, b;
  vga().GetDacEntry(1, r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

TEST_F(PcxTest, OversizedPictureWrapsInsideTheWindow) {
  // 700 rows of runs: the offsets wrap at 64 KiB onto the window's start.
  std::vector<uint8_t> data;
  for (int row = 0; row < 700; ++row) {
    for (int k = 0; k < 5; ++k) data.insert(data.end(), {0xFF, static_cast<uint8_t>(row % 200 + 1)});
    data.insert(data.end(), {0xC5, static_cast<uint8_t>(row % 200 + 1)});
  }
  ConfigRecord.VideoCard = 0;
  Load(MakePcx(320, 700, data, RampPalette()));
  // Row 699 starts at 699 * 320 mod 65536; nothing of page 1 changed.
  EXPECT_EQ(PagePixel(0, 699 * 320 % 65536), 699 % 200 + 1);
  EXPECT_EQ(PagePixel(0, 699 * 320 % 65536 + 319), 699 % 200 + 1);
  // Row 614, the last to reach the window's end, starts at 65,408: its
  // third run covers the last two bytes and goes on at the start.
  EXPECT_EQ(PagePixel(0, 65534), 614 % 200 + 1);
  EXPECT_EQ(PagePixel(0, 65535), 614 % 200 + 1);
  for (uint32_t i = 0; i < 64000; ++i) ASSERT_EQ(PagePixel(1, i), 0) << i;
}

// The loader's read buffer comes and goes: the heap is left as it was.
TEST_F(PcxTest, LoadingLeavesTheHeapAsItFoundIt) {
  WriteBank({{"cont3.pcx", MakePcx(2, 1, {1, 2}, RampPalette())}});
  uint32_t max_before = 0, max_after = 0, all_before = 0, all_after = 0;
  pc::FarPtr next_before, next_after;
  Run(test::Returns(), [&] {
    StartGraphics();
    const pc::FarPtr probe = pc::GetMem(16);
    next_before = probe;
    pc::FreeMem(probe, 16);
    max_before = pc::MaxAvail();
    all_before = pc::MemAvail();
    LoadPcx("cont3.pcx");
    max_after = pc::MaxAvail();
    all_after = pc::MemAvail();
    next_after = pc::GetMem(16);
  });
  EXPECT_EQ(max_after, max_before);
  EXPECT_EQ(all_after, all_before);
  EXPECT_EQ(next_after, next_before);
}

struct GreyCase {
  uint8_t grey_setting;
  bool grey;
};

class PcxGrey : public PcxTest, public ::testing::WithParamInterface<GreyCase> {};

TEST_P(PcxGrey, OnlyGreySettingOneTurnsColoursGreyAndKeepsColour255) {
  ConfigRecord.GreyPalette = GetParam().grey_setting;
  std::vector<uint8_t> palette(768);
  for (size_t k = 0; k < 256; ++k) {
    palette[k * 3] = static_cast<uint8_t>(k);
    palette[k * 3 + 1] = static_cast<uint8_t>(255 - k);
    palette[k * 3 + 2] = static_cast<uint8_t>(k * 7);
  }
  Load(MakePcx(2, 1, {5, 255}, palette));
  int coloured = 0;
  for (int k = 0; k < 256; ++k) {
    uint8_t r, g, b;
    vga().GetDacEntry(static_cast<uint8_t>(k), r, g, b);
    if (!(r == g && g == b)) ++coloured;
    // What is shown is what the fade will start from.
    EXPECT_EQ(PicturePalette[k * 3 + 1], g);
    EXPECT_EQ(WorkPalette[k * 3 + 1], g);
    EXPECT_EQ(FadePalette[k * 3 + 2], b);
  }
  uint8_t r, g, b;
  vga().GetDacEntry(255, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{63, 0, (255 * 7 % 256) / 4}));
  // In grey mode register 255 alone keeps a colour.
  if (GetParam().grey) {
    EXPECT_EQ(coloured, 1);
  } else {
    EXPECT_GT(coloured, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, PcxGrey,
                         ::testing::Values(GreyCase{1, true}, GreyCase{0, false}, GreyCase{2, false}));

}  // namespace
