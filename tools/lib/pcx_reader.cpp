#include "tools/lib/pcx_reader.h"

#include <algorithm>

#include "formats/pcx.h"

namespace tools {
namespace {

constexpr std::size_t kPaletteBytes = format::kPcxPaletteBytes;
constexpr std::size_t kScreenBytes = std::size_t{kScreenWidth} * kScreenHeight;

uint16_t WordAt(std::span<const uint8_t> b, std::size_t at) {
  const uint8_t low = at < b.size() ? b[at] : 0;
  const uint8_t high = at + 1 < b.size() ? b[at + 1] : 0;
  return static_cast<uint16_t>(low | high << 8);
}

std::string Size(unsigned w, unsigned h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

ShownPcx ShowPcx(std::span<const uint8_t> entry) {
  ShownPcx shown;
  // An entry shorter than a palette has the loader seek far past its end
  // and read nothing: the palette stays black.
  if (entry.size() >= kPaletteBytes)
    std::copy(entry.end() - kPaletteBytes, entry.end(), shown.file_palette.begin());
  shown.width = WordAt(entry, format::kPcxWidthAt);
  shown.height = WordAt(entry, format::kPcxHeightAt);
  constexpr std::size_t window = format::kPcxWindowAt;  // Xmin, Ymin, Xmax, Ymax
  shown.window_width = static_cast<uint16_t>(WordAt(entry, window + 4) - WordAt(entry, window) + 1);
  shown.window_height = static_cast<uint16_t>(WordAt(entry, window + 6) - WordAt(entry, window + 2) + 1);
  shown.window.assign(0x10000, 0);
  std::size_t at = format::kPcxHeaderSize;
  for (uint16_t y = 0; y < shown.height && !shown.cut_short; ++y) {
    for (uint16_t x = 0; x < shown.width;) {
      const auto offset = static_cast<uint16_t>(y * kScreenWidth + x);
      if (at >= entry.size()) {
        shown.cut_short = true;
        break;
      }
      const uint8_t b = entry[at++];
      if ((b & format::kPcxRunMark) != format::kPcxRunMark) {
        shown.window[offset] = b;
        ++x;
        continue;
      }
      if (at >= entry.size()) {
        shown.cut_short = true;
        break;
      }
      const uint8_t v = entry[at++];
      const uint8_t n = b & format::kPcxRunCount;
      for (uint8_t k = 0; k < n; ++k) shown.window[static_cast<uint16_t>(offset + k)] = v;
      x = static_cast<uint16_t>(x + n);
    }
  }
  // Only what lands on the screen outside the picture's own rectangle
  // counts: a run past the end of a full row is overwritten by the next
  // row, and the window's last 1,536 bytes are never shown.
  shown.spills = shown.width > kScreenWidth || shown.height > kScreenHeight;
  for (std::size_t offset = 0; offset < kScreenBytes && !shown.spills; ++offset) {
    const bool inside = offset % kScreenWidth < shown.width && offset / kScreenWidth < shown.height;
    shown.spills = !inside && shown.window[offset] != 0;
  }
  return shown;
}

std::string PcxScreenNote(const ShownPcx& shown) {
  const std::string size = Size(shown.width, shown.height);
  if (shown.width == 0 || shown.height == 0) return "the loader decodes no pixels: the screen stays colour 0";
  // Each row starts 320 bytes after the one before, so what runs past the
  // right edge lands at the start of the next screen row, and the next
  // picture row draws over it; only the last row's rest stays.
  if (shown.width > kScreenWidth)
    return "rows of " + std::to_string(shown.width) +
           " pixels run past the screen's right edge and wrap onto the next screen row, where the next row draws "
           "over them: the screen shows the left 320 pixels of each row" +
           (shown.height < kScreenHeight ? std::string(", and the last row's rest below the picture") : std::string());
  if (shown.height > kScreenHeight)
    return uint32_t{shown.height} * kScreenWidth > 0x10000
               ? "rows past 200 go off the screen and wrap round onto its top rows"
               : "rows past 200 are not shown";
  if (shown.width != shown.window_width || shown.height != shown.window_height)
    return "the loader decodes " + size + " pixels of a " + Size(shown.window_width, shown.window_height) +
           " picture: it comes out garbled";
  if (shown.spills) return "runs pass the ends of rows and leave pixels beside the picture";
  if (shown.width != kScreenWidth || shown.height != kScreenHeight)
    return "it fills only the top left " + size + " of the screen; the rest stays colour 0";
  return {};
}

}  // namespace tools
