/*
 * Walks an entry record by record, moving one offset past each image's header and pixels. The walk
 * ends at the entry's end, when the slots are full, at a tail shorter than a header, or at a
 * record over the limit. Only the last of these is a fault.
 */
#include "tools/lib/image_set_reader.h"

#include <algorithm>

#include "formats/image_record.h"

namespace tools {

ImageSet ReadImageSet(std::span<const uint8_t> entry, std::size_t slots, std::size_t record_limit) {
  ImageSet set;
  std::size_t at = 0;
  while (at < entry.size()) {
    const std::size_t left = entry.size() - at;
    // Tested before the next header is read, so bytes after a full set cannot raise a fault.
    if (set.images.size() == slots) {
      set.notes.push_back("the " + std::to_string(left) + " bytes after image " + std::to_string(slots - 1) +
                          " are not loaded: there are only " + std::to_string(slots) + " slots");
      break;
    }
    if (left < format::kImageHeaderSize) {
      if (left > 0) set.notes.push_back("the last " + std::to_string(left) + " bytes are too few for an image");
      break;
    }
    Bitmap image;
    const std::size_t width_at = at + format::kImageWidthAt;
    const std::size_t height_at = at + format::kImageHeightAt;
    image.width = static_cast<uint16_t>(entry[width_at] | entry[width_at + 1] << 8);
    image.height = static_cast<uint16_t>(entry[height_at] | entry[height_at + 1] << 8);
    const std::size_t area = std::size_t{image.width} * image.height;
    const std::size_t pixels_at = at + format::kImageHeaderSize;
    if (area + format::kImageHeaderSize > record_limit) {
      set.fault = "image " + std::to_string(set.images.size()) + " (" + std::to_string(image.width) + "x" +
                  std::to_string(image.height) + ") is larger than the loader can hold";
      break;
    }
    const std::size_t have = std::min(area, left - format::kImageHeaderSize);
    if (have < area) {
      set.cut_short = set.images.size();
      set.notes.push_back("image " + std::to_string(set.images.size()) + " is cut short");
    }
    // Zeros first, then what is there: a 10x10 image with 30 bytes left keeps those and gets 70
    // transparent pixels.
    image.pixels.assign(area, 0);
    std::copy_n(entry.begin() + static_cast<std::ptrdiff_t>(pixels_at), have, image.pixels.begin());
    set.images.push_back(std::move(image));
    // After a cut image this lies past the entry's end, which ends the loop.
    at = pixels_at + area;
  }
  return set;
}

}  // namespace tools
