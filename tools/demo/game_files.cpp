#include "tools/demo/game_files.h"

#include <cstdio>

namespace demo {

std::vector<uint8_t> ConfigBytes() {
  std::vector<uint8_t> cfg(kConfigSize, 0);
  cfg[0] = 2;     // sound device: Sound Blaster at the higher rate
  cfg[6] = 0x20;  // card port 220h, little-endian
  cfg[7] = 0x02;
  cfg[8] = 7;  // its interrupt line
  cfg[9] = 0;  // video card
  cfg[kCreditsOffset] = 3;
  // Key codes (set 1): Left, Right, Up, Down, Fire1 (Ctrl), Fire2 (Alt).
  const uint8_t keys[] = {0x4B, 0x4D, 0x48, 0x50, 0x1D, 0x38};
  for (std::size_t i = 0; i < sizeof keys; ++i) cfg[42 + i] = keys[i];
  return cfg;
}

std::vector<uint8_t> ScoreBytes() {
  static const char* const kNames[] = {"ZUN", "ACE", "BOB", "KIM", "MAX", "ZOE", "JAY", "LIV", "SAM", "EVA"};
  std::vector<uint8_t> top;
  unsigned score = 250000;
  for (const char* name : kNames) {
    char entry[11];
    std::snprintf(entry, sizeof entry, "%s %06u", name, score);
    top.insert(top.end(), entry, entry + 10);
    score -= 22500;
  }
  return top;
}

}  // namespace demo
