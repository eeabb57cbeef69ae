// Icon sets and frame sets as folders of palette PNGs, one file an image:
// icons as 00.png, 01.png, ... in order; frames as NNN.png, named by the
// character code in decimal. Colour 0 is transparent; what the program
// draws is each pixel's palette index, so the PNG's palette only shows it.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/lib/icon_set_writer.h"
#include "tools/lib/png_file.h"

namespace tools {

enum class ImageSetKind { kIcons, kFrames };

struct ImageSetExport {
  std::vector<std::string> notes;  // what the folder cannot hold, one line each
  std::string fault;               // the loader ends the program on this entry
  bool exact = true;               // the folder packs back to what the loader takes
};
// Writes the images of `entry` as the loader takes them into `folder`
// (made if missing), each PNG with `palette` (8-bit colours).
ImageSetExport ImageSetToFolder(std::span<const uint8_t> entry, ImageSetKind kind,
                                const std::filesystem::path& folder, const std::array<uint8_t, 768>& palette);

struct ImageSetFromFolder {
  std::vector<uint8_t> entry;
  // The colour each index the images draw has in the first PNG that draws
  // it (when its palette goes that far): what the PNGs show.
  IndexColours colours;
};
// The entry for a folder written as above. Icons must run from 00.png on
// without a gap; a font's missing codes below its highest get an empty
// frame (0x0, which draws nothing and moves the pen one column, as a code
// without a frame does). ImageError with the reason for anything else: a
// PNG that is not a palette PNG, a stray PNG name, too many images, a
// record too large.
ImageSetFromFolder FolderToImageSet(const std::filesystem::path& folder, ImageSetKind kind);

// The palette for an image set's PNGs when the bank has no picture.
std::array<uint8_t, 768> GreyRamp();

}  // namespace tools
