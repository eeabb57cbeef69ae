// F12 in cont: the emulated screen as it is now (320x200, or the text
// screen as drawn, 640x400) as a PNG named cont-NNNN.png with the next
// free number, never over an existing file.
#pragma once

#include <filesystem>
#include <optional>

#include "host/frame_render.h"

namespace host {

// The file written in `directory`; nothing when every number is taken or
// the file could not be written.
std::optional<std::filesystem::path> WriteScreenshot(const std::filesystem::path& directory, const RgbImage& image);

}  // namespace host
