// The PCX picture as the program reads it: 8 bits a pixel, run-length rows
// from offset 128, the 768-byte palette at the very end of the file. The
// size comes from the fields the format names the horizontal and vertical
// resolution (12 and 14), not from the window: that is where the original
// read it, so a full-screen picture for this loader holds 320 and 200
// there. The window, bytes per line, planes and depth are never read by
// the program; the tools write them as the format asks and compare the
// window with the size.
#pragma once

#include <cstdint>

namespace format {

// Little-endian words of the header.
inline constexpr uint16_t kPcxWindowAt = 4;  // Xmin, Ymin, Xmax, Ymax
inline constexpr uint16_t kPcxWidthAt = 12;
inline constexpr uint16_t kPcxHeightAt = 14;
inline constexpr uint16_t kPcxBytesPerLineAt = 66;
inline constexpr uint16_t kPcxHeaderSize = 128;  // the pixel data starts here

// A byte with both top bits set is a run: its low six bits count the
// copies of the byte after it. Any other byte is one pixel.
inline constexpr uint8_t kPcxRunMark = 0xC0;
inline constexpr uint8_t kPcxRunCount = 0x3F;

// 256 entries of red, green, blue at 8 bits, the last bytes of the file
// (behind a marker byte 0Ch that the program does not look at).
inline constexpr uint16_t kPcxPaletteBytes = 768;
inline constexpr uint8_t kPcxPaletteMarker = 0x0C;

}  // namespace format
