// PCX pictures and PNG files turned into each other. The PNG side holds
// the picture as the program shows it and the palette as the PCX file
// stores it (8-bit values; the DAC gets each value div 4).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/lib/lend_colours.h"
#include "tools/lib/pcx_reader.h"
#include "tools/lib/pcx_writer.h"
#include "tools/lib/png_file.h"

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
  // Whether banktool numbered the colours (a PNG without a palette), which
  // of the 256 the PNG gives a colour to, and which got a wanted colour;
  // the rest are black.
  bool numbered = false;
  std::array<bool, 256> defined{};
  std::array<bool, 256> filled{};
  // The palette as packed, the indices the picture's pixels use in the
  // end, and what lending moved.
  FilePalette palette{};
  std::array<bool, 256> used{};
  LentColours lent;
};
// The PCX entry of a PNG: a palette PNG keeps its indices and colours; any
// other PNG of at most 256 colours gets them in the order they first
// appear, leaving out 253, 254 and the indices of `wanted` while it can.
// Each index of `wanted` (the colours the digits and the font draw, as
// their PNGs show them) that the picture leaves without a colour gets the
// wanted one. With `lend` (the indices the digits and the font draw), the
// picture's pixels leave each of those whose colour is not the wanted one,
// and the pixels of 253 and 254 that are not the greys, and those indices
// get the wanted colours (see LendColours). The resolution fields get the
// picture's size. ImageError with the reason for more than 256 colours (no
// quantising here), transparent pixels (an RGBA pixel or a transparent
// palette entry that a pixel uses) or a picture larger than PCX sizes hold.
PictureFromPng PngToPcx(const std::filesystem::path& png, const IndexColours& wanted = {},
                        const std::array<bool, 256>* lend = nullptr);

// The credits line's grey at `colour` (253 or 254) as a PCX palette
// stores it, and whether a palette entry shows it.
Rgb CreditsGrey(uint8_t colour);
bool ShowsSame(const uint8_t* a, const uint8_t* b);

// Warnings for a native PCX entry about to be packed: resolution fields
// that differ from its window, saying what the screen will show.
std::vector<std::string> NativePcxWarnings(std::span<const uint8_t> entry);

}  // namespace tools
