// PCX pictures as the program's loader shows them: it takes the size from
// the resolution fields (offsets 12 and 14), the palette from the last 768
// bytes, and decodes the run-length data from offset 128 straight into the
// 64 KiB video window with 16-bit offsets, 320 bytes a row.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tools {

inline constexpr uint16_t kScreenWidth = 320;
inline constexpr uint16_t kScreenHeight = 200;

struct ShownPcx {
  uint16_t width = 0;   // the resolution fields: what the loader decodes
  uint16_t height = 0;
  uint16_t window_width = 0;  // the window fields (4..11): the picture's own size
  uint16_t window_height = 0;
  std::array<uint8_t, 768> file_palette{};  // as stored; the DAC gets each value div 4
  std::vector<uint8_t> window;               // the 65,536 bytes of the video window after loading
  // The screen shows something besides the width x height rectangle at its
  // top left: a size beyond the screen, or runs past the ends of rows.
  bool spills = false;
  bool cut_short = false;  // the pixel data ended before the last row
};

// Decodes `entry` as the loader does; never reads outside it.
ShownPcx ShowPcx(std::span<const uint8_t> entry);

// What the screen shows of a picture whose resolution fields are not
// 320x200 or that the loader does not lay out as its own rectangle, in a
// few words ("the screen stays black", ...); empty when it shows the
// picture as drawn.
std::string PcxScreenNote(const ShownPcx& shown);

}  // namespace tools
