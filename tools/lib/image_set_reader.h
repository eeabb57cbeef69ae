// Icon sets and frame sets read back as the program's loaders take them:
// image records one after another until the read that takes the entry's
// last byte, at most one image per slot; a record cut short keeps what is
// there and is transparent beyond.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/lib/icon_set_writer.h"

namespace tools {

// The frame loader's segment blocks hold records of at most 65,519 bytes.
inline constexpr std::size_t kMaxFrameRecord = 65519;

struct ImageSet {
  std::vector<Bitmap> images;  // a width or height of 0 leaves no pixels
  // Why the loader ends the program with the damaged-entry abort (a
  // record larger than it can hold); the images before it are kept.
  std::string fault;
  std::vector<std::string> notes;  // what the loader passes over, one line each
  std::optional<std::size_t> cut_short;  // the image the entry ends inside
};

// `slots`: kMaxIcons or kMaxFrames; `record_limit`: kMaxImageRecord or
// kMaxFrameRecord.
ImageSet ReadImageSet(std::span<const uint8_t> entry, std::size_t slots, std::size_t record_limit);

}  // namespace tools
