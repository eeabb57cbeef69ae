// 256-colour PCX pictures: one plane of 8-bit pixels, run-length coded row
// by row, the 768-byte palette at the end behind the marker 0Ch.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/lib/icon_set_writer.h"

namespace tools {

// 256 entries of red, green, blue in 6-bit DAC units (0..63); the file
// stores them as 8-bit values that give these back when shifted right by two.
using DacPalette = std::array<uint8_t, 768>;

// The PCX file of `image` (any size up to 65535 x 65535). Besides the
// window fields, the image's width and height also go into the two
// resolution fields, which is where the program's loader reads them.
// ImageError when the pixels do not match the size or a palette value is
// above 63.
std::vector<uint8_t> WritePcx(const Bitmap& image, const DacPalette& palette);

// 256 entries of red, green, blue as the file stores them (0..255).
using FilePalette = std::array<uint8_t, 768>;
// The same with the palette's bytes stored as they are given.
std::vector<uint8_t> WritePcxFile(const Bitmap& image, const FilePalette& palette);

}  // namespace tools
