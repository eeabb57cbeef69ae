// A displayed frame as an RGB picture: 320x200 in mode 13h, 640x400 for
// the 80x25 text screen drawn with an 8x16 console font, 320x200 black
// while the display is off.
#pragma once

#include <cstdint>
#include <vector>

#include "host/psf_font.h"
#include "pc/front_end.h"

namespace host {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
  friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

// The 8-bit value of a 6-bit DAC level.
constexpr uint8_t DacTo8Bit(uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255 + 31) / 63); }

RgbImage RenderFrame(const pc::DisplayFrame& frame, const PsfFont& font);

}  // namespace host
