/*
 * Checks the path from a display frame to finished bytes: DAC levels widened to eight bits,
 * graphics and text frames drawn as RGB images, console fonts parsed into 8x16 glyphs, and sound
 * samples written as a WAV file. Inputs are built in memory, except for the text test, which needs
 * a console font installed on the machine. Font bytes and their expected rows come from one
 * formula, so a glyph's rows tell which glyph was picked.
 */
#include "host/frame_render.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "host/psf_font.h"
#include "host/wav_writer.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

uint32_t Pixel(const host::RgbImage& image, int x, int y) {
  const uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// The values are level * 255 / 63 rounded to nearest: 32 gives 129.52 and so 130, where cutting
// off the fraction would give 129.
TEST(FrameRenderTest, DacLevelsSpreadOverTheFullRange) {
  const std::array<std::pair<uint8_t, uint8_t>, 5> cases = {
      {{0, 0}, {1, 4}, {32, 130}, {62, 251}, {63, 255}}};
  for (const auto& [level, value] : cases) EXPECT_EQ(host::DacTo8Bit(level), value) << int{level};
}

TEST(FrameRenderTest, GraphicsFrameLooksUpTheDac) {
  std::vector<uint8_t> pixels(64000), dac(768);
  // 251 does not divide the 320-pixel row, so each row starts 69 indices on from the one above and
  // a wrong row offset changes the colour. At 17,100 the offset is 32017, which leaves index 140:
  // red level 12, green 51.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 251);
  for (int k = 0; k < 256; ++k) {
    dac[k * 3] = static_cast<uint8_t>(k % 64);
    dac[k * 3 + 1] = static_cast<uint8_t>(63 - k % 64);
    dac[k * 3 + 2] = 32;
  }
  pc::DisplayFrame frame;
  frame.kind = pc::DisplayFrame::Kind::kGraphics;
  // The frame holds bare pointers, so both vectors must outlive the RenderFrame call.
  frame.pixels = pixels.data();
  frame.dac = dac.data();
  const host::RgbImage image = host::RenderFrame(frame, host::PsfFont{});
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {17, 100}, {319, 199}}) {
    const uint8_t k = pixels[y * 320 + x];
    // The 130 is blue level 32 widened, the same for every index.
    const uint32_t want = uint32_t{host::DacTo8Bit(k % 64)} << 16 |
                          uint32_t{host::DacTo8Bit(static_cast<uint8_t>(63 - k % 64))} << 8 | 130;
    EXPECT_EQ(Pixel(image, x, y), want) << x << "," << y;
  }
}

TEST(FrameRenderTest, BlankFrameIsBlack) {
  const host::RgbImage image = host::RenderFrame(pc::DisplayFrame{}, host::PsfFont{});
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  EXPECT_EQ(image.rgb, std::vector<uint8_t>(320 * 200 * 3, 0));
}

// Foreground from the low nibble, background from bits 4-6: bit 7 blinks
// and never brightens the background.
TEST(FrameRenderTest, TextCellsTakeTheirAttributeColours) {
  const auto font = host::PsfFont::LoadDefault();
  ASSERT_TRUE(font) << "no console font installed";
  std::vector<uint8_t> text(4000, 0);
  text[0] = 'A';
  text[1] = 0x1E;  // yellow on blue
  text[2] = ' ';
  // Bits 4-6 of 0xC0 give colour 4, red; taking bit 7 as well would give 12, bright red. The space
  // has no foreground dots, so its cell shows the background alone.
  text[3] = 0xC0;  // blinking, red background
  pc::DisplayFrame frame;
  frame.kind = pc::DisplayFrame::Kind::kText;
  frame.text = text.data();
  const host::RgbImage image = host::RenderFrame(frame, *font);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  std::set<uint32_t> first, second;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      first.insert(Pixel(image, x, y));
      second.insert(Pixel(image, 8 + x, y));
    }
  EXPECT_EQ(first, (std::set<uint32_t>{0xFFFF55, 0x0000AA}));
  EXPECT_EQ(second, std::set<uint32_t>{0xAA0000});
  EXPECT_EQ(Pixel(image, 639, 399), 0u);
}

// PSF2 header: magic, version, header size, flags, glyph count, bytes a
// glyph, height, width.
std::vector<uint8_t> Psf2(uint32_t glyphs, uint32_t height, const std::vector<uint8_t>& table) {
  std::vector<uint8_t> d = {0x72, 0xB5, 0x4A, 0x86};
  // Fields are little-endian. At a width of 8 each row is one byte, so bytes a glyph equals the
  // height; flag 1 announces the Unicode table.
  for (const uint32_t v : {0u, 32u, table.empty() ? 0u : 1u, glyphs, height, height, 8u})
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
  for (uint32_t g = 0; g < glyphs; ++g)
    for (uint32_t row = 0; row < height; ++row) d.push_back(static_cast<uint8_t>(g * 16 + row));
  d.insert(d.end(), table.begin(), table.end());
  return d;
}

// Must keep the same formula and eight-bit wrap as the font builders: glyph 2 gives 0x20 to 0x2F.
std::array<uint8_t, 16> Rows(uint8_t glyph) {
  std::array<uint8_t, 16> rows;
  for (int row = 0; row < 16; ++row) rows[row] = static_cast<uint8_t>(glyph * 16 + row);
  return rows;
}

// Fonts are ordered by their own table; the text screen's code page 437
// bytes are found through it, and a sequence entry names no single
// character.
TEST(PsfFontTest, GlyphsAreFoundThroughTheUnicodeTable) {
  // The table is UTF-8: 0xFF closes a glyph's entry and 0xFE opens a sequence. As B stands only in
  // a sequence, its lookup yields a blank glyph.
  const std::vector<uint8_t> table = {
      0xFF,                                 // glyph 0: nothing
      'A',  0xC3, 0x84, 0xFE, 'B', 0xFF,    // glyph 1: A, Ä, then the sequence "B"
      0xE2, 0x96, 0x91, 0xFF,               // glyph 2: light shade
  };
  const auto font = host::PsfFont::Parse(Psf2(3, 16, table));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Glyph('A'), Rows(1));
  EXPECT_EQ(font->Glyph(0x8E), Rows(1));  // Ä
  EXPECT_EQ(font->Glyph(0xB0), Rows(2));  // light shade
  EXPECT_EQ(font->Glyph('B'), (std::array<uint8_t, 16>{}));
}

TEST(PsfFontTest, FontWithoutTableIsInCodePageOrder) {
  // A PSF1 header: two magic bytes, mode 0 for 256 glyphs without a table, then the glyph height.
  std::vector<uint8_t> d = {0x36, 0x04, 0x00, 16};
  for (int g = 0; g < 256; ++g)
    for (int row = 0; row < 16; ++row) d.push_back(static_cast<uint8_t>(g * 16 + row));
  const auto font = host::PsfFont::Parse(d);
  ASSERT_TRUE(font);
  for (const uint8_t code : {uint8_t{0x01}, uint8_t{'A'}, uint8_t{0xB0}, uint8_t{0xFF}})
    EXPECT_EQ(font->Glyph(code), Rows(code));
}

TEST(PsfFontTest, RefusesWhatIsNotAnEightBySixteenFont) {
  std::vector<uint8_t> truncated = Psf2(3, 16, {});
  truncated.resize(truncated.size() - 1);
  std::vector<uint8_t> psf1_8x14 = {0x36, 0x04, 0x00, 14};
  // Filled to its full length, so that the height of 14 is the reason for refusal, not missing
  // data.
  psf1_8x14.resize(4 + 256 * 14);
  for (const auto& data : {truncated, Psf2(3, 14, {}), psf1_8x14, std::vector<uint8_t>{1, 2, 3}})
    EXPECT_FALSE(host::PsfFont::Parse(data));
}

TEST(WavWriterTest, WritesAPaddedEightBitMonoFile) {
  test::TempDir dir;
  // Three samples, an odd count, force the pad byte: the RIFF size counts it (48 - 8 = 40), the
  // data size stays 3.
  ASSERT_TRUE(host::WriteWav(dir / "a.wav", 16393, {0x80, 0x00, 0xFF}));
  const test::Bytes wav = test::ReadBytes(dir / "a.wav");
  ASSERT_EQ(wav.size(), 44u + 4);
  auto le32 = [&](size_t at) {
    // The top byte is widened before the shift, since 0x80 or more shifted by 24 would not fit an
    // int.
    return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | uint32_t{wav[at + 3]} << 24;
  };
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(le32(4), wav.size() - 8);
  EXPECT_EQ(le32(24), 16393u);  // rate
  EXPECT_EQ(wav[22], 1);        // mono
  EXPECT_EQ(wav[34], 8);        // bits
  EXPECT_EQ(le32(40), 3u);      // data without the pad byte
  EXPECT_EQ(test::Bytes(wav.begin() + 44, wav.begin() + 47), (test::Bytes{0x80, 0x00, 0xFF}));
}

}  // namespace
