/*
 * Paints the background as palette indices and builds the DAC palette that gives them their
 * colours. Each layer overwrites what lies beneath it, so the order of calls in PaintPicture
 * decides what is seen. Layers and palette meet only through the index ranges of palette_layout.h:
 * a layer writes a first index plus a shade, and MakePalette fills the same range with a ramp. The
 * random parts start from fixed seeds, so every run draws the same picture.
 */
#include "tools/demo/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "tools/demo/glyphs.h"
#include "tools/demo/palette_layout.h"

namespace demo {
namespace {

struct Rgb {
  double r, g, b;  // DAC units, 0..63
};
struct Stop {
  double t;
  Rgb colour;
};

// Interpolates between the two stops around t; outside the list it returns the nearest end's
// colour. The list must be non-empty and sorted by t. The divisor is never zero, since t is past
// prev but not past s. In the sky ramp t = 0.65 lies halfway from 0.55 to 0.75, so red is 24 + 22
// * 0.5 = 35.
Rgb Blend(std::initializer_list<Stop> stops, double t) {
  const Stop* prev = stops.begin();
  for (const Stop* s = stops.begin(); s != stops.end(); ++s) {
    if (t <= s->t) {
      if (s == prev) return s->colour;
      const double f = (t - prev->t) / (s->t - prev->t);
      return {prev->colour.r + (s->colour.r - prev->colour.r) * f, prev->colour.g + (s->colour.g - prev->colour.g) * f,
              prev->colour.b + (s->colour.b - prev->colour.b) * f};
    }
    prev = s;
  }
  return prev->colour;
}

void SetColour(tools::DacPalette& palette, int index, Rgb c) {
  const auto level = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 63L)); };
  palette[static_cast<std::size_t>(index * 3)] = level(c.r);
  palette[static_cast<std::size_t>(index * 3 + 1)] = level(c.g);
  palette[static_cast<std::size_t>(index * 3 + 2)] = level(c.b);
}

// Dividing by count - 1 puts the first and last entries exactly on t = 0 and t = 1, so count must
// be at least 2.
void SetRamp(tools::DacPalette& palette, int first, int count, std::initializer_list<Stop> stops) {
  for (int i = 0; i < count; ++i) SetColour(palette, first + i, Blend(stops, static_cast<double>(i) / (count - 1)));
}

tools::DacPalette MakePalette() {
  tools::DacPalette p{};
  SetRamp(p, kSkyFirst, kSkyCount,
          {{0, {1, 1, 8}}, {0.3, {8, 3, 21}}, {0.55, {24, 8, 33}}, {0.75, {46, 14, 34}}, {0.9, {60, 30, 22}},
           {1, {63, 47, 24}}});
  SetRamp(p, kSunFirst, kSunCount, {{0, {63, 61, 38}}, {0.5, {63, 44, 20}}, {1, {62, 22, 32}}});
  SetRamp(p, kFarHillFirst, kFarHillCount, {{0, {30, 15, 40}}, {0.2, {20, 9, 31}}, {1, {9, 4, 19}}});
  SetRamp(p, kNearHillFirst, kNearHillCount, {{0, {11, 5, 19}}, {1, {3, 2, 8}}});
  SetRamp(p, kStarFirst, kStarCount, {{0, {18, 16, 30}}, {1, {63, 63, 63}}});
  // Entries 7 and 8 fall between the close stops (7/15 = 0.47, 8/15 = 0.53), so white drops to
  // purple within a few rows instead of fading.
  SetRamp(p, kTitleFirst, kTitleCount,
          {{0, {28, 48, 63}}, {0.45, {63, 63, 63}}, {0.55, {44, 22, 50}}, {1, {63, 42, 60}}});
  SetRamp(p, kDigitFirst, kDigitCount, {{0, {63, 63, 42}}, {0.4, {63, 46, 10}}, {1, {58, 17, 4}}});
  SetColour(p, kOutline, {4, 2, 9});
  SetColour(p, kTree, {2, 1, 5});
  SetColour(p, kDarkGrey, {30, 30, 30});
  SetColour(p, kLightGrey, {50, 50, 50});
  SetColour(p, kWhite, {63, 63, 63});
  return p;
}

// A small generator of our own, so the picture is the same everywhere.
struct Lcg {
  uint32_t state;
  uint32_t Next(uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  }
};

class Painter {
 public:
  Painter() : image_{kScreenWidth, kScreenHeight, std::vector<uint8_t>(kScreenWidth * kScreenHeight, kBlack)} {}
  tools::Bitmap Take() { return std::move(image_); }

  // Drops pixels off the screen. Unclipped, a star's glow at x = -1 would land on the last pixel
  // of the row above.
  void Put(int x, int y, uint8_t colour) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
      image_.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = colour;
  }

 private:
  tools::Bitmap image_;
};

constexpr int kHorizon = 150;
// Rows kept free of anything but the sky gradient.
constexpr int kCalmTop = 47;
constexpr int kCalmBottom = 97;

// Ordered dithering between neighbouring sky shades hides the banding.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

void PaintSky(Painter& p) {
  for (int y = 0; y < kScreenHeight; ++y) {
    const double t = std::min(1.0, static_cast<double>(y) / kHorizon);
    for (int x = 0; x < kScreenWidth; ++x) {
      // The matrix shifts the point where a shade rounds up. On row 75 the exact shade is 47.5:
      // matrix values 15 and 13 lift it to 48, 7 and 5 leave it at 47, so the two shades alternate
      // along the row.
      const double f = t * (kSkyCount - 1) + (kBayer[y & 3][x & 3] + 0.5) / 16 - 0.5;
      const int shade = std::clamp(static_cast<int>(std::floor(f + 0.5)), 0, kSkyCount - 1);
      p.Put(x, y, static_cast<uint8_t>(kSkyFirst + shade));
    }
  }
}

void PaintStars(Painter& p) {
  Lcg rng{20240611u};
  for (int i = 0; i < 110; ++i) {
    // All three draws come before the tests, so a skipped star still uses up its numbers. The
    // extra draw below happens only under the strip at x >= 120; changing that test moves the
    // stars that follow.
    const int x = static_cast<int>(rng.Next(kScreenWidth));
    const int y = static_cast<int>(rng.Next(118));
    const int level = static_cast<int>(rng.Next(kStarCount));
    // The strip behind the digits stays calm, and the sun's glow drowns
    // the stars near the horizon.
    if (y >= kCalmTop - 1 && y <= kCalmBottom + 1) continue;
    if (y > kCalmBottom && (x < 120 || rng.Next(3) != 0)) continue;
    p.Put(x, y, static_cast<uint8_t>(kStarFirst + level));
    if (level == kStarCount - 1 && y > 1 && y < kCalmTop - 3) {
      const auto glow = static_cast<uint8_t>(kStarFirst + 2);
      p.Put(x - 1, y, glow);
      p.Put(x + 1, y, glow);
      p.Put(x, y - 1, glow);
      p.Put(x, y + 1, glow);
    }
  }
}

void PaintSun(Painter& p) {
  constexpr int kCx = 72, kCy = 127, kR = 28;
  for (int y = kCy - kR; y <= kCy + kR; ++y) {
    // Bands cut into the lower half, wider towards the horizon.
    const int below = y - (kCy - 10);
    // The cut widens with below / 8: below = 6 gives 0 < 1 and cuts one row, while 12 and 13 give
    // 0 and 1 < 2 and cut two. Cut rows keep the sky.
    if (below > 0 && below % 6 < 1 + below / 8) continue;
    const auto colour = static_cast<uint8_t>(kSunFirst + (y - (kCy - kR)) * (kSunCount - 1) / (2 * kR));
    for (int x = kCx - kR; x <= kCx + kR; ++x) {
      const int dx = x - kCx, dy = y - kCy;
      if (dx * dx + dy * dy <= kR * kR) p.Put(x, y, colour);
    }
  }
}

int FarRidge(int x) {
  return static_cast<int>(std::lround(132 + 7 * std::sin(x * 0.021 + 1.3) + 4 * std::sin(x * 0.057 + 0.4) +
                                      2 * std::sin(x * 0.13)));
}
int NearRidge(int x) {
  return static_cast<int>(std::lround(162 + 6 * std::sin(x * 0.017 + 2.0) + 3 * std::sin(x * 0.045 + 0.7)));
}

// Fills each column down to the bottom of the screen. The shade reaches its last entry depth rows
// under the ridge and stays there; 17 rows under the far ridge it is 17 * 15 / 34 = 7.
void PaintHills(Painter& p, int (*ridge)(int), uint8_t first, int count, int depth) {
  for (int x = 0; x < kScreenWidth; ++x)
    for (int y = ridge(x); y < kScreenHeight; ++y) {
      const int shade = std::min(count - 1, (y - ridge(x)) * (count - 1) / depth);
      p.Put(x, y, static_cast<uint8_t>(first + shade));
    }
}

void PaintTrees(Painter& p) {
  Lcg rng{7u};
  // Only on the left: the credits line sits on the bare hill to the right.
  for (int x = 6; x < 200; x += 9 + static_cast<int>(rng.Next(9))) {
    const int height = 8 + static_cast<int>(rng.Next(10));
    const int base = NearRidge(x) + 3;
    for (int row = 0; row < height; ++row) {
      const int half = (row + 2) / 3;
      for (int dx = -half; dx <= half; ++dx) p.Put(x + dx, base - height + row, kTree);
    }
    p.Put(x, base, kTree);
  }
}

void PaintTitle(Painter& p, std::string_view text) {
  constexpr int kScale = 4, kGap = 4, kTop = 10;
  const int advance = kGlyphWidth * kScale + kGap;
  const int width = static_cast<int>(text.size()) * advance - kGap;
  const int left = (kScreenWidth - width) / 2;
  const auto lit = [&](int x, int y) {
    // The x test is needed because division rounds towards zero: (-1) / 24 is 0, which would count
    // pixels just left of the title as part of the first letter.
    if (x < left || y < kTop || y >= kTop + kGlyphHeight * kScale) return false;
    const int i = (x - left) / advance, cx = (x - left) % advance / kScale;
    if (i >= static_cast<int>(text.size()) || cx >= kGlyphWidth) return false;
    const auto& rows = Glyph(static_cast<uint8_t>(text[static_cast<std::size_t>(i)]));
    return (rows[static_cast<std::size_t>((y - kTop) / kScale)] & (0x10 >> cx)) != 0;
  };
  // Shadow and outline first, then the letters, shaded top to bottom.
  for (int y = kTop - 1; y <= kTop + kGlyphHeight * kScale + 2; ++y)
    for (int x = left - 1; x <= left + width + 2; ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = lit(x + dx, y + dy);
      // This also fills the letters themselves with the outline colour, so the lettering pass has
      // to come second.
      if (near || lit(x - 2, y - 2)) p.Put(x, y, kOutline);
    }
  for (int y = kTop; y < kTop + kGlyphHeight * kScale; ++y)
    for (int x = left; x < left + width; ++x)
      if (lit(x, y))
        p.Put(x, y, static_cast<uint8_t>(kTitleFirst + (y - kTop) * (kTitleCount - 1) / (kGlyphHeight * kScale - 1)));
}

}  // namespace

// The sun must come before the hills, which hide its foot, and the title after the stars, which
// can fall in its rows.
Picture PaintPicture() {
  Painter p;
  PaintSky(p);
  PaintStars(p);
  PaintSun(p);
  PaintHills(p, FarRidge, kFarHillFirst, kFarHillCount, 34);
  PaintHills(p, NearRidge, kNearHillFirst, kNearHillCount, 36);
  PaintTrees(p);
  PaintTitle(p, "CONTINUE?");
  return Picture{p.Take(), MakePalette()};
}

}  // namespace demo
