// A picture's own pixels moved off palette indices that something else
// draws with (the digits, the font), so that those indices can hold that
// something's colours while the picture keeps its look as far as its
// palette allows.
#pragma once

#include <array>
#include <cstddef>

#include "tools/lib/icon_set_writer.h"
#include "tools/lib/pcx_writer.h"
#include "tools/lib/png_file.h"

namespace tools {

struct LentColours {
  std::array<bool, 256> lent{};  // the indices the picture gave up
  std::size_t pixels_moved = 0;
  std::size_t kept_exactly = 0;  // colours moved to an index of the same colour
  std::size_t merged = 0;        // colours moved to the nearest colour the picture keeps
};

// Moves every pixel of `image` whose index `take` marks to an index that
// `reserved` leaves free (`take` is part of `reserved`): one that already
// holds the same colour, else one no pixel uses (its palette entry gets
// the colour), else the free index of the nearest colour. Then each index
// given up gets its colour from `colours` where that has one. With no
// free index at all the pixels stay where they are.
LentColours LendColours(Bitmap& image, FilePalette& palette, const std::array<bool, 256>& take,
                        const std::array<bool, 256>& reserved, const IndexColours& colours);

}  // namespace tools
