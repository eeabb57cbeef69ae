// A 5x7 pixel alphabet for the codes from blank (32) to Z (90), drawn by
// hand. The credits font and the picture's title are both made from it.
#pragma once

#include <array>
#include <cstdint>

namespace demo {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr uint8_t kFirstGlyph = 32;
inline constexpr uint8_t kLastGlyph = 90;

// Seven rows, bit 4 the leftmost pixel. Codes outside 32..90 get blank.
const std::array<uint8_t, kGlyphHeight>& Glyph(uint8_t code);

// The columns a glyph really uses, for proportional spacing: first and
// one past the last lit column (0, 0 for a blank glyph).
struct GlyphSpan {
  int first = 0;
  int end = 0;
};
GlyphSpan UsedColumns(uint8_t code);

}  // namespace demo
