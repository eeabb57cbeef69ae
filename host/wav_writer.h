// 8-bit unsigned mono sound as a WAV file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace host {

// False when the file could not be written.
bool WriteWav(const std::filesystem::path& path, uint32_t rate, const std::vector<uint8_t>& samples);

}  // namespace host
