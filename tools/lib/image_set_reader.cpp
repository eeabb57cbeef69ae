#include "tools/lib/image_set_reader.h"

#include <algorithm>

namespace tools {

ImageSet ReadImageSet(std::span<const uint8_t> entry, std::size_t slots, std::size_t record_limit) {
  ImageSet set;
  std::size_t at = 0;
  while (at < entry.size()) {
    const std::size_t left = entry.size() - at;
    if (set.images.size() == slots) {
      set.notes.push_back("the " + std::to_string(left) + " bytes after image " + std::to_string(slots - 1) +
                          " are not loaded: there are only " + std::to_string(slots) + " slots");
      break;
    }
    if (left < 4) {
      if (left > 0) set.notes.push_back("the last " + std::to_string(left) + " bytes are too few for an image");
      break;
    }
    Bitmap image;
    image.width = static_cast<uint16_t>(entry[at] | entry[at + 1] << 8);
    image.height = static_cast<uint16_t>(entry[at + 2] | entry[at + 3] << 8);
    const std::size_t area = std::size_t{image.width} * image.height;
    if (area + 4 > record_limit) {
      set.fault = "image " + std::to_string(set.images.size()) + " (" + std::to_string(image.width) + "x" +
                  std::to_string(image.height) + ") is larger than the loader can hold";
      break;
    }
    const std::size_t have = std::min(area, left - 4);
    if (have < area) {
      set.cut_short = set.images.size();
      set.notes.push_back("image " + std::to_string(set.images.size()) + " is cut short");
    }
    image.pixels.assign(area, 0);
    std::copy_n(entry.begin() + static_cast<std::ptrdiff_t>(at + 4), have, image.pixels.begin());
    set.images.push_back(std::move(image));
    at += 4 + area;
  }
  return set;
}

}  // namespace tools
