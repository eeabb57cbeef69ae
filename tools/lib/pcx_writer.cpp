#include "tools/lib/pcx_writer.h"

#include <algorithm>

#include "formats/pcx.h"

namespace tools {
namespace {

constexpr uint8_t kRunFlag = format::kPcxRunMark;
constexpr uint8_t kMaxRun = format::kPcxRunCount;

void PutWord(std::vector<uint8_t>& out, std::size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Runs stop at the row's end, as the format asks of an encoder; a single
// byte that looks like a run marker must itself go out as a run of one.
void EncodeRow(const uint8_t* row, uint16_t width, std::vector<uint8_t>& out) {
  for (std::size_t x = 0; x < width;) {
    const uint8_t value = row[x];
    std::size_t run = 1;
    while (x + run < width && run < kMaxRun && row[x + run] == value) ++run;
    if (run > 1 || (value & kRunFlag) == kRunFlag) {
      out.push_back(static_cast<uint8_t>(kRunFlag | run));
      out.push_back(value);
    } else {
      out.push_back(value);
    }
    x += run;
  }
}

}  // namespace

std::vector<uint8_t> WritePcx(const Bitmap& image, const DacPalette& palette) {
  if (std::any_of(palette.begin(), palette.end(), [](uint8_t v) { return v > 63; }))
    throw ImageError("a palette value above 63");
  FilePalette file{};
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(palette[i] << 2 | palette[i] >> 4);
  return WritePcxFile(image, file);
}

std::vector<uint8_t> WritePcxFile(const Bitmap& image, const FilePalette& palette) {
  if (image.pixels.size() != std::size_t{image.width} * image.height)
    throw ImageError("the pixels do not match the picture's size");
  if (image.width == 0 || image.height == 0) throw ImageError("a picture needs a width and a height of at least 1");

  std::vector<uint8_t> out(format::kPcxHeaderSize, 0);
  out[0] = 0x0A;  // manufacturer
  out[1] = 5;     // version with a 256-colour palette
  out[2] = 1;     // run-length encoding
  out[3] = 8;     // bits per pixel
  // The window from 0,0 (Xmin and Ymin stay 0), and the size the program
  // reads in the resolution fields.
  PutWord(out, format::kPcxWindowAt + 4, static_cast<uint16_t>(image.width - 1));
  PutWord(out, format::kPcxWindowAt + 6, static_cast<uint16_t>(image.height - 1));
  PutWord(out, format::kPcxWidthAt, image.width);
  PutWord(out, format::kPcxHeightAt, image.height);
  out[65] = 1;  // planes
  // No padding byte for odd widths: the program's loader decodes exactly
  // the resolution field's count of pixels a row and knows no line length.
  PutWord(out, format::kPcxBytesPerLineAt, image.width);
  PutWord(out, 68, 1);  // colour palette

  for (std::size_t y = 0; y < image.height; ++y) EncodeRow(&image.pixels[y * image.width], image.width, out);
  out.push_back(format::kPcxPaletteMarker);
  out.insert(out.end(), palette.begin(), palette.end());
  return out;
}

}  // namespace tools
