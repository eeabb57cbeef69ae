// Reading back the PNG pictures cont-replay writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // The colour of pixel (x, y) as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
};

// Empty picture (width 0) when the file is missing or not a PNG.
Picture ReadPng(const std::filesystem::path& path);

}  // namespace test
