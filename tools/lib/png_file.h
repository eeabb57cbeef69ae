// PNG files on the host, read and written with libpng's own row interface
// so that a palette image keeps its indices and its palette exactly as the
// file holds them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tools/lib/icon_set_writer.h"

namespace tools {

using Rgb = std::array<uint8_t, 3>;
// A colour for some of the 256 palette indices.
using IndexColours = std::array<std::optional<Rgb>, 256>;

struct PngPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  // A palette image: `pixels` holds one index a pixel and `palette` the
  // file's colours (1 to 256 of them), `opacity` the alpha of each entry
  // (255 for those the file gives none).
  bool indexed = false;
  std::vector<uint8_t> pixels;
  std::vector<Rgb> palette;
  std::vector<uint8_t> opacity;
  // Any other image: red, green, blue, alpha a pixel, 8 bits each.
  std::vector<uint8_t> rgba;
};

// Reads any 8-bit-per-channel PNG (palette, grey or colour, with or
// without alpha, interlaced or not). ImageError, naming the file, for a
// file that is not a readable PNG or that has 16-bit channels (their
// values would have to be rounded).
PngPicture ReadPng(const std::filesystem::path& path);

// Writes `image` as an 8-bit palette PNG with the 256 colours of
// `palette` (8-bit red, green, blue); with `transparent_zero` colour 0 is
// marked fully transparent. ImageError when the file cannot be written.
void WriteIndexedPng(const std::filesystem::path& path, const Bitmap& image,
                     const std::array<uint8_t, 768>& palette, bool transparent_zero);

}  // namespace tools
