/*
 * Decodes a PNG with libpng's simplified API; the Picture is filled only once the whole decode has
 * succeeded.
 */
#include "tests/host/png_read.h"

#include <png.h>

namespace test {

Picture ReadPng(const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return picture;
  // Set before PNG_IMAGE_SIZE, which takes its bytes per pixel from it, 3 here.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    picture.width = static_cast<int>(png.width);
    picture.height = static_cast<int>(png.height);
    picture.rgb = std::move(rgb);
  }
  png_image_free(&png);
  return picture;
}

}  // namespace test
