// PCX pictures and PNG files turned into each other. The PNG side holds
// the picture as the program shows it and the palette as the PCX file
// stores it (8-bit values; the DAC gets each value div 4).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/lib/pcx_reader.h"
#include "tools/lib/pcx_writer.h"

namespace tools {

// The colours the program writes to the DAC itself, for the credits line.
inline constexpr uint8_t kCreditsDarkGrey = 253;
inline constexpr uint8_t kCreditsLightGrey = 254;

// Writes the PNG of a PCX entry: the resolution fields' rectangle of the
// screen, or the whole 320x200 screen when the loader puts pixels beyond
// that rectangle (ShownPcx::spills), so that the PNG packed back shows the
// very same screen. Returns what is odd about the entry, one line, or
// empty.
std::string PcxToPng(std::span<const uint8_t> entry, const std::filesystem::path& png);

struct PictureFromPng {
  std::vector<uint8_t> pcx;
  std::vector<std::string> warnings;
  // Whether banktool numbered the colours (a PNG without a palette), and
  // which of the 256 the PNG gives a colour to; the rest are black.
  bool numbered = false;
  std::array<bool, 256> defined{};
};
// The PCX entry of a PNG: a palette PNG keeps its indices and colours; any
// other PNG of at most 256 colours gets them in the order they first
// appear, leaving out 253 and 254 while it can. The resolution fields get
// the picture's size. ImageError with the reason for more than 256
// colours (no quantising here), transparent pixels or a picture larger
// than PCX sizes hold.
PictureFromPng PngToPcx(const std::filesystem::path& png);

// Warnings for a native PCX entry about to be packed: resolution fields
// that differ from its window, saying what the screen will show.
std::vector<std::string> NativePcxWarnings(std::span<const uint8_t> entry);

}  // namespace tools
