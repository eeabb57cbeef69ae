/*
 * Serialises bitmaps as little-endian width and height followed by the raw pixel bytes.
 * ImageRecord checks and encodes one image and ImageRecords joins the results, so one bad image
 * fails the whole set.
 */
#include "tools/lib/icon_set_writer.h"

#include <string>

namespace tools {

std::vector<uint8_t> ImageRecord(const Bitmap& image) {
  if (image.width == 0 || image.height == 0) throw ImageError("an image needs a width and a height of at least 1");
  // Widened before multiplying: two large 16-bit sizes would overflow int.
  const std::size_t area = std::size_t{image.width} * image.height;
  if (image.pixels.size() != area)
    throw ImageError("an image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                     " needs " + std::to_string(area) + " pixels, not " + std::to_string(image.pixels.size()));
  // The header counts towards the limit: 255x257 is 65535 pixels, which fit on their own but not
  // with 4 more bytes.
  if (area + format::kImageHeaderSize > kMaxImageRecord) throw ImageError("an image record above 65535 bytes");
  std::vector<uint8_t> out;
  out.reserve(area + format::kImageHeaderSize);
  out.push_back(static_cast<uint8_t>(image.width & 0xFF));
  out.push_back(static_cast<uint8_t>(image.width >> 8));
  out.push_back(static_cast<uint8_t>(image.height & 0xFF));
  out.push_back(static_cast<uint8_t>(image.height >> 8));
  out.insert(out.end(), image.pixels.begin(), image.pixels.end());
  return out;
}

std::vector<uint8_t> ImageRecords(const std::vector<Bitmap>& images) {
  std::vector<uint8_t> out;
  for (const Bitmap& image : images) {
    const std::vector<uint8_t> record = ImageRecord(image);
    out.insert(out.end(), record.begin(), record.end());
  }
  return out;
}

std::vector<uint8_t> WriteIconSet(const std::vector<Bitmap>& images) {
  if (images.empty() || images.size() > kMaxIcons) throw ImageError("an icon set holds 1 to 101 images");
  return ImageRecords(images);
}

}  // namespace tools
