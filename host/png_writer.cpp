/*
 * Writes an RgbImage to a PNG file through libpng's simplified API.
 */
#include "host/png_writer.h"

#include <png.h>

namespace host {

bool WritePng(const std::filesystem::path& path, const RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // The row stride is three bytes a pixel, as rows are packed without padding.
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(),
                                          image.width * 3, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

}  // namespace host
