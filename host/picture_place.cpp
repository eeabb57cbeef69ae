#include "host/picture_place.h"

#include <cmath>

namespace host {
namespace {

// A block of pixels may be this much off the shape the aspect asks for
// before a smaller block of a truer shape is preferred.
constexpr double kShapeTolerance = 0.1;

Placement Centred(int window_w, int window_h, int w, int h) {
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

// The largest place of the shape `shape_w`:`shape_h`.
Placement Smooth(int window_w, int window_h, int shape_w, int shape_h) {
  int w = window_w, h = window_h;
  if (int64_t{w} * shape_h > int64_t{h} * shape_w) {
    w = static_cast<int>(int64_t{h} * shape_w / shape_h);
  } else {
    h = static_cast<int>(int64_t{w} * shape_h / shape_w);
  }
  return Centred(window_w, window_h, w, h);
}

struct Blocks {
  int across = 0, down = 0;  // window pixels a picture pixel takes
  double error = 0;          // how far the block is off the shape asked for
  bool Within() const { return error <= kShapeTolerance; }
  int64_t Area() const { return int64_t{across} * down; }
};

// Within the tolerance the largest block wins; outside it the truest
// shape, the largest of equally true ones.
bool Better(const Blocks& a, const Blocks& b) {
  if (a.Within() != b.Within()) return a.Within();
  if (a.Within() || a.error == b.error) return a.Area() > b.Area();
  return a.error < b.error;
}

// The best blocks for a shape of `down_per_across`; none (0 x 0) when the
// window is smaller than the picture.
Blocks WholeBlocks(int window_w, int window_h, int source_w, int source_h, double down_per_across) {
  Blocks best;
  for (int down = 1; int64_t{source_h} * down <= window_h; ++down) {
    for (int across = 1; int64_t{source_w} * across <= window_w; ++across) {
      const Blocks candidate{across, down, std::fabs(static_cast<double>(down) / across / down_per_across - 1)};
      if (best.across == 0 || Better(candidate, best)) best = candidate;
    }
  }
  return best;
}

}  // namespace

Placement PlacePicture(int window_w, int window_h, int source_w, int source_h, Aspect aspect, bool whole) {
  if (window_w <= 0 || window_h <= 0 || source_w <= 0 || source_h <= 0) return {};
  // 4:3 whatever the picture's own size: the 320x200 picture and the
  // 640x400 text screen both filled the monitor.
  const int shape_w = aspect == Aspect::k4To3 ? 4 : source_w;
  const int shape_h = aspect == Aspect::k4To3 ? 3 : source_h;
  if (!whole) return Smooth(window_w, window_h, shape_w, shape_h);
  const double down_per_across = static_cast<double>(shape_h) * source_w / (static_cast<double>(shape_w) * source_h);
  const Blocks blocks = WholeBlocks(window_w, window_h, source_w, source_h, down_per_across);
  // A window smaller than the picture can only show it brought down.
  if (blocks.across == 0) return Smooth(window_w, window_h, shape_w, shape_h);
  return Centred(window_w, window_h, source_w * blocks.across, source_h * blocks.down);
}

}  // namespace host
