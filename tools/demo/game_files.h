// The game's settings and score files for the demo folder.
#pragma once

#include <cstdint>
#include <vector>

namespace demo {

inline constexpr std::size_t kConfigSize = 53;
inline constexpr std::size_t kScoreSize = 100;
inline constexpr std::size_t kCreditsOffset = 29;

// Music on at the higher rate, the card at 220h on IRQ 7, the plain VGA
// page scheme, three credits, the arrows to move and Ctrl and Alt to fire.
std::vector<uint8_t> ConfigBytes();
// A small high-score table: ten entries of a 3-letter name, a blank and a
// 6-digit score.
std::vector<uint8_t> ScoreBytes();

}  // namespace demo
