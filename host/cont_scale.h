// Sharp scaling of a small picture to its place in the window, as if it
// were first enlarged by a whole number with nearest-neighbour to at least
// the place's size and then brought down to the place linearly: edges stay
// crisp without uneven pixel widths. Done in one pass straight into the
// window, each output pixel a blend of at most two neighbouring source
// pixels along each axis, so no large enlarged picture is ever drawn.
//
// Pixels are 32 bits with four 8-bit channels in any order; each channel
// is blended on its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host {

// The whole-number enlargement that covers a place of `place_w` x `place_h`.
constexpr int SharpFactor(int source_w, int source_h, int place_w, int place_h) {
  return std::max({1, (place_w + source_w - 1) / source_w, (place_h + source_h - 1) / source_h});
}

// Along one axis, for each output pixel: the two source pixels it lies
// between and the weight (0..255, of 256) of the second.
struct ScaleAxis {
  std::vector<uint16_t> first;
  std::vector<uint16_t> second;
  std::vector<uint16_t> weight;
};

inline ScaleAxis BuildScaleAxis(int source, int factor, int out) {
  ScaleAxis axis;
  axis.first.resize(out);
  axis.second.resize(out);
  axis.weight.resize(out);
  const int64_t enlarged = int64_t{source} * factor;
  for (int i = 0; i < out; ++i) {
    // The output pixel's centre in the enlarged picture, in 1/256 pixels,
    // measured from the first pixel's centre.
    int64_t at = ((2 * int64_t{i} + 1) * enlarged * 256) / (2 * int64_t{out}) - 128;
    at = std::clamp<int64_t>(at, 0, (enlarged - 1) * 256);
    const int64_t left = at >> 8;
    const int64_t right = std::min(left + 1, enlarged - 1);
    axis.first[i] = static_cast<uint16_t>(left / factor);
    axis.second[i] = static_cast<uint16_t>(right / factor);
    // Between two enlarged pixels of the same source pixel nothing blends.
    axis.weight[i] = axis.first[i] == axis.second[i] ? 0 : static_cast<uint16_t>(at & 255);
  }
  return axis;
}

inline uint32_t BlendPixels(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t odd = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  const uint32_t even = (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) & 0xFF00FF00;
  return odd | even;
}

class SharpScaler {
 public:
  // Sets the sizes; the tables are built again only when they change.
  void Prepare(int source_w, int source_h, int place_w, int place_h) {
    if (source_w == source_w_ && source_h == source_h_ && place_w == place_w_ && place_h == place_h_) return;
    // A place that is a whole multiple of the source both ways takes each
    // axis at its own multiple: pixel blocks with nothing blended.
    const bool whole = place_w % source_w == 0 && place_h % source_h == 0;
    const int factor = SharpFactor(source_w, source_h, place_w, place_h);
    columns_ = BuildScaleAxis(source_w, whole ? place_w / source_w : factor, place_w);
    rows_ = BuildScaleAxis(source_h, whole ? place_h / source_h : factor, place_h);
    wide_.assign(static_cast<size_t>(source_h) * place_w, 0);
    source_w_ = source_w;
    source_h_ = source_h;
    place_w_ = place_w;
    place_h_ = place_h;
  }

  // `source` is source_w x source_h; `out` the place's top left pixel,
  // `out_pitch` pixels from one row to the next.
  void Scale(const uint32_t* source, uint32_t* out, int out_pitch) {
    // Every source row widened once, then the output rows are copies or
    // blends of two of them.
    for (int y = 0; y < source_h_; ++y) {
      const uint32_t* in = source + static_cast<size_t>(y) * source_w_;
      uint32_t* wide = wide_.data() + static_cast<size_t>(y) * place_w_;
      for (int x = 0; x < place_w_; ++x) {
        const uint32_t weight = columns_.weight[x];
        const uint32_t a = in[columns_.first[x]];
        wide[x] = weight == 0 ? a : BlendPixels(a, in[columns_.second[x]], weight);
      }
    }
    for (int y = 0; y < place_h_; ++y) {
      uint32_t* row = out + static_cast<size_t>(y) * out_pitch;
      const uint32_t* a = wide_.data() + static_cast<size_t>(rows_.first[y]) * place_w_;
      const uint32_t weight = rows_.weight[y];
      if (weight == 0) {
        std::memcpy(row, a, static_cast<size_t>(place_w_) * sizeof(uint32_t));
        continue;
      }
      const uint32_t* b = wide_.data() + static_cast<size_t>(rows_.second[y]) * place_w_;
      for (int x = 0; x < place_w_; ++x) row[x] = BlendPixels(a[x], b[x], weight);
    }
  }

 private:
  int source_w_ = 0, source_h_ = 0, place_w_ = 0, place_h_ = 0;
  ScaleAxis columns_, rows_;
  std::vector<uint32_t> wide_;  // each source row at the place's width
};

}  // namespace host
