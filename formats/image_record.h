// Icon sets (.ICO) and frame sets (.JFT, the fonts) are image records back
// to back, with no count or header: a 16-bit width and a 16-bit height,
// little-endian, then width x height palette indices row by row; colour 0
// is transparent.
#pragma once

#include <cstdint>

namespace format {

inline constexpr uint16_t kImageWidthAt = 0;
inline constexpr uint16_t kImageHeightAt = 2;
inline constexpr uint16_t kImageHeaderSize = 4;

// The loaders compute a record's size in 16 bits: larger ones cannot be
// held.
inline constexpr uint32_t kMaxImageRecord = 0xFFFF;

// The program's tables: the icons of a set and the frames of a font (one
// per character code).
inline constexpr int kIconSlots = 101;
inline constexpr int kFrameSlots = 256;

}  // namespace format
