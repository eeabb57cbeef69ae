// How the demo picture's 256 colours are shared out. The digits, the title
// and the font draw with the picture's palette, so they name their colours
// from here.
#pragma once

#include <cstdint>

namespace demo {

inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kSkyFirst = 1;  // top of the sky ...
inline constexpr int kSkyCount = 96;     // ... down to the glow at the horizon
inline constexpr uint8_t kSunFirst = 100;
inline constexpr int kSunCount = 16;
inline constexpr uint8_t kFarHillFirst = 128;
inline constexpr int kFarHillCount = 16;
inline constexpr uint8_t kNearHillFirst = 160;
inline constexpr int kNearHillCount = 16;
inline constexpr uint8_t kStarFirst = 192;
inline constexpr int kStarCount = 8;
inline constexpr uint8_t kTitleFirst = 208;
inline constexpr int kTitleCount = 16;
inline constexpr uint8_t kDigitFirst = 224;
inline constexpr int kDigitCount = 16;
inline constexpr uint8_t kOutline = 240;
inline constexpr uint8_t kTree = 241;
// The program sets these two itself for the credits line; the picture
// carries the same greys so that the closing fade darkens them evenly.
inline constexpr uint8_t kDarkGrey = 253;
inline constexpr uint8_t kLightGrey = 254;
inline constexpr uint8_t kWhite = 255;

}  // namespace demo
