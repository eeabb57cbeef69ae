/*
 * Turns a DisplayFrame into a packed RGB picture on the CPU. RenderFrame chooses by the frame's
 * kind: Graphics looks each pixel up in a converted colour table, Text paints glyphs cell by cell,
 * and a blank frame falls through to Black. Nothing is kept between calls, so the picture depends
 * on the frame and font alone.
 */
#include "host/frame_render.h"

#include <cstring>

namespace host {

namespace {

constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
constexpr int kColumns = 80;
constexpr int kRows = 25;

// The sixteen colours of the standard text palette.
constexpr uint8_t kTextColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

RgbImage Black() {
  return {kGraphicsWidth, kGraphicsHeight,
          std::vector<uint8_t>(kGraphicsWidth * kGraphicsHeight * 3, 0)};
}

RgbImage Graphics(const pc::DisplayFrame& frame) {
  // The 256 colours converted once; each pixel is then one 4-byte store
  // whose fourth byte the next pixel overwrites.
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* entry = frame.dac + i * 3;
    // Red goes in the lowest byte, so that on a little-endian machine the copy below lays down
    // red, green, blue in that order.
    colours[i] = uint32_t{DacTo8Bit(entry[0])} | uint32_t{DacTo8Bit(entry[1])} << 8 |
                 uint32_t{DacTo8Bit(entry[2])} << 16;
  }
  constexpr int kPixels = kGraphicsWidth * kGraphicsHeight;
  // One spare byte, since the last store starts at 191997 and ends one byte past the picture's
  // 192000.
  RgbImage image{kGraphicsWidth, kGraphicsHeight, std::vector<uint8_t>(kPixels * 3 + 1)};
  uint8_t* out = image.rgb.data();
  for (int i = 0; i < kPixels; ++i, out += 3) std::memcpy(out, &colours[frame.pixels[i]], 4);
  // Drops the spare byte, leaving exactly three bytes a pixel.
  image.rgb.pop_back();
  return image;
}

RgbImage Text(const pc::DisplayFrame& frame, const PsfFont& font) {
  constexpr int width = kColumns * PsfFont::kWidth;
  RgbImage image{width, kRows * PsfFont::kHeight,
                 std::vector<uint8_t>(width * kRows * PsfFont::kHeight * 3, 0)};
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // Two bytes a cell, character then attribute: row 1, column 2 starts at (80 + 2) * 2 = 164.
      const uint8_t* cell = frame.text + (row * kColumns + column) * 2;
      const auto& glyph = font.Glyph(cell[0]);
      // Bit 7 of the attribute is blinking, not a bright background.
      const uint8_t* fg = kTextColours[cell[1] & 0x0F];
      // Attribute 0x9F thus gives foreground 15 on background 1, the same as 0x1F.
      const uint8_t* bg = kTextColours[(cell[1] >> 4) & 0x07];
      for (int y = 0; y < PsfFont::kHeight; ++y) {
        uint8_t* out =
            image.rgb.data() + ((row * PsfFont::kHeight + y) * width + column * PsfFont::kWidth) * 3;
        for (int x = 0; x < PsfFont::kWidth; ++x) {
          // The top bit of a glyph row is its leftmost pixel.
          const uint8_t* colour = (glyph[y] & (0x80 >> x)) ? fg : bg;
          for (int c = 0; c < 3; ++c) *out++ = colour[c];
        }
      }
    }
  }
  return image;
}

}  // namespace

RgbImage RenderFrame(const pc::DisplayFrame& frame, const PsfFont& font) {
  switch (frame.kind) {
    case pc::DisplayFrame::Kind::kGraphics:
      return Graphics(frame);
    case pc::DisplayFrame::Kind::kText:
      return Text(frame, font);
    case pc::DisplayFrame::Kind::kBlank:
      break;
  }
  return Black();
}

}  // namespace host
