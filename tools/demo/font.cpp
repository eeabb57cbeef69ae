#include "tools/demo/font.h"

#include "tools/demo/glyphs.h"
#include "tools/demo/palette_layout.h"

namespace demo {
namespace {

// Codes without a letter (the controls below 32, the blank) advance the
// pen like a narrow blank; a frame needs at least one pixel, so theirs is
// one transparent row.
constexpr uint16_t kBlankWidth = 3;

tools::Bitmap BlankFrame() { return tools::Bitmap{kBlankWidth, 1, std::vector<uint8_t>(kBlankWidth, kBlack)}; }

tools::Bitmap LetterFrame(uint8_t code) {
  const GlyphSpan span = UsedColumns(code);
  const int width = span.end - span.first;
  tools::Bitmap frame;
  frame.width = static_cast<uint16_t>(width + 1);
  frame.height = kFontHeight;
  frame.pixels.assign(std::size_t{frame.width} * frame.height, kBlack);
  const auto& rows = Glyph(code);
  const auto lit = [&](int x, int y) { return (rows[static_cast<std::size_t>(y)] & (0x10 >> (x + span.first))) != 0; };
  // Shadows first, so a letter pixel always covers the shadow of its
  // neighbour.
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < width; ++x)
      if (lit(x, y)) frame.pixels[static_cast<std::size_t>((y + 1) * frame.width + x + 1)] = kDarkGrey;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < width; ++x)
      if (lit(x, y)) frame.pixels[static_cast<std::size_t>(y * frame.width + x)] = kLightGrey;
  return frame;
}

}  // namespace

std::vector<tools::Bitmap> MakeFont() {
  std::vector<tools::Bitmap> frames;
  for (int code = 0; code <= kLastGlyph; ++code) {
    const auto c = static_cast<uint8_t>(code);
    frames.push_back(UsedColumns(c).end == 0 ? BlankFrame() : LetterFrame(c));
  }
  return frames;
}

}  // namespace demo
