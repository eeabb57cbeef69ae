// Where the emulated picture goes in the window: centred, at 4:3 as a
// monitor of its day showed it or with square pixels, smoothly scaled to
// the largest place that fits or, with whole multiples only, every pixel
// a block of whole window pixels and black borders around it.
#pragma once

#include <cstdint>

namespace host {

enum class Aspect : uint8_t { k4To3, kSquare };

struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The place of a `source_w` x `source_h` picture in a window of
// `window_w` x `window_h` pixels. With `whole` its width and height are
// whole multiples of the picture's.
Placement PlacePicture(int window_w, int window_h, int source_w, int source_h, Aspect aspect, bool whole);

}  // namespace host
