/*
 * Frees marked palette indices by redirecting the pixels that use them. LendColours counts the
 * pixels of each index, picks a target for each marked index in ascending order, then rewrites the
 * pixels in one pass through a lookup table. Counts and palette are updated along the way, so each
 * choice sees the earlier ones.
 */
#include "tools/lib/lend_colours.h"

#include <limits>

namespace tools {
namespace {

// What the screen shows of a palette entry: each value div 4 in the DAC.
bool SameOnScreen(const FilePalette& p, std::size_t a, std::size_t b) {
  // 252 and 255 both shift to 63 and match; 251 shifts to 62 and does not.
  for (std::size_t c = 0; c < 3; ++c)
    if (p[3 * a + c] >> 2 != p[3 * b + c] >> 2) return false;
  return true;
}

long Distance(const FilePalette& p, std::size_t a, std::size_t b) {
  long sum = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    const long d = long{p[3 * a + c]} - long{p[3 * b + c]};
    sum += d * d;
  }
  return sum;
}

}  // namespace

LentColours LendColours(Bitmap& image, FilePalette& palette, const std::array<bool, 256>& take,
                        const std::array<bool, 256>& reserved, const IndexColours& colours) {
  LentColours result;
  std::array<std::size_t, 256> count{};
  for (const uint8_t p : image.pixels) ++count[p];
  std::array<uint8_t, 256> moved_to{};
  for (std::size_t i = 0; i < 256; ++i) {
    moved_to[i] = static_cast<uint8_t>(i);
    if (!take[i]) continue;
    if (count[i] == 0) {
      result.lent[i] = true;
      continue;
    }
    std::size_t same = 256, unused = 256, nearest = 256;
    long best = std::numeric_limits<long>::max();
    for (std::size_t j = 0; j < 256; ++j) {
      if (reserved[j]) continue;
      if (count[j] == 0) {
        if (unused == 256) unused = j;
        continue;
      }
      if (same == 256 && SameOnScreen(palette, i, j)) same = j;
      if (const long d = Distance(palette, i, j); d < best) {
        best = d;
        nearest = j;
      }
    }
    std::size_t to = same;
    if (to == 256 && unused != 256) {
      to = unused;
      for (std::size_t c = 0; c < 3; ++c) palette[3 * to + c] = palette[3 * i + c];
    }
    if (to != 256) {
      ++result.kept_exactly;
    } else {
      to = nearest;
      if (to == 256) continue;  // every index is reserved: the pixels stay, and the colour
      ++result.merged;
    }
    result.lent[i] = true;
    moved_to[i] = static_cast<uint8_t>(to);
    // The target now counts as used, so a later index cannot take it as unused and overwrite its
    // new colour.
    count[to] += count[i];
    result.pixels_moved += count[i];
    count[i] = 0;
  }
  for (uint8_t& p : image.pixels) p = moved_to[p];
  // Only indices given up are recoloured; where pixels had to stay, the picture still needs the
  // old colour.
  for (std::size_t i = 0; i < 256; ++i)
    if (result.lent[i] && colours[i])
      for (std::size_t c = 0; c < 3; ++c) palette[3 * i + c] = (*colours[i])[c];
  return result;
}

}  // namespace tools
