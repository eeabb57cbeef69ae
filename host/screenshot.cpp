/*
 * Tries the numbers from 1 up and writes the image under the first name not yet taken.
 */
#include "host/screenshot.h"

#include <cstdio>

#include "host/png_writer.h"

namespace host {

std::optional<std::filesystem::path> WriteScreenshot(const std::filesystem::path& directory, const RgbImage& image) {
  for (int number = 1; number <= 9999; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "cont-%04d.png", number);
    const std::filesystem::path path = directory / name;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
    if (!WritePng(path, image)) return std::nullopt;
    return path;
  }
  return std::nullopt;
}

}  // namespace host
