// RGB pictures as PNG files.
#pragma once

#include <filesystem>

#include "host/frame_render.h"

namespace host {

// False when the file could not be written.
bool WritePng(const std::filesystem::path& path, const RgbImage& image);

}  // namespace host
