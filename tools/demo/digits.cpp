#include "tools/demo/digits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/demo/palette_layout.h"

namespace demo {
namespace {

struct Point {
  double u, v;  // 0..1 across and down the digit's stroke box
};
using Stroke = std::vector<Point>;

constexpr double kRadius = 3.6;   // half the stroke width, in pixels
constexpr double kRimWidth = 1.6;  // width of the dark rim around it
// One clear pixel all round, so the image sits in transparent colour 0.
constexpr double kMargin = kRadius + kRimWidth + 1.0;

// An elliptic arc from angle a0 to a1 in degrees (0 = right, 90 = down),
// as a polyline fine enough to pass for the curve.
Stroke Arc(double cu, double cv, double ru, double rv, double a0, double a1) {
  Stroke out;
  const int steps = std::max(2, static_cast<int>(std::abs(a1 - a0) / 4));
  for (int i = 0; i <= steps; ++i) {
    const double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180;
    out.push_back({cu + ru * std::cos(a), cv + rv * std::sin(a)});
  }
  return out;
}

Stroke Line(std::initializer_list<Point> points) { return Stroke(points); }

std::vector<Stroke> Strokes(int digit) {
  switch (digit) {
    case 0: return {Arc(0.5, 0.5, 0.5, 0.5, 0, 360)};
    case 1: return {Line({{0.22, 0.2}, {0.56, 0}, {0.56, 1}}), Line({{0.2, 1}, {0.9, 1}})};
    case 2: {
      Stroke s = Arc(0.5, 0.27, 0.5, 0.27, 195, 385);
      s.push_back({0, 1});
      s.push_back({1, 1});
      return {s};
    }
    case 3: return {Arc(0.5, 0.25, 0.45, 0.25, 200, 450), Arc(0.5, 0.74, 0.5, 0.26, 270, 520)};
    case 4: return {Line({{0.74, 1}, {0.74, 0}, {0, 0.7}, {1, 0.7}})};
    case 5: {
      Stroke s = Line({{0.92, 0}, {0.14, 0}, {0.08, 0.46}});
      const Stroke bowl = Arc(0.5, 0.69, 0.5, 0.31, 225, 520);
      s.insert(s.end(), bowl.begin(), bowl.end());
      return {s};
    }
    case 6: return {Arc(0.5, 0.69, 0.5, 0.31, 0, 360), Arc(0.62, 0.69, 0.62, 0.69, 180, 285)};
    case 7: return {Line({{0, 0}, {1, 0}, {0.36, 1}})};
    case 8: return {Arc(0.5, 0.23, 0.4, 0.23, 0, 360), Arc(0.5, 0.73, 0.5, 0.27, 0, 360)};
    default: {
      // The 6 turned upside down.
      std::vector<Stroke> strokes = Strokes(6);
      for (Stroke& s : strokes)
        for (Point& p : s) p = {1 - p.u, 1 - p.v};
      return strokes;
    }
  }
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

tools::Bitmap Render(int digit) {
  const double box_w = kDigitWidth - 2 * kMargin;
  const double box_h = kDigitHeight - 2 * kMargin;
  const std::vector<Stroke> strokes = Strokes(digit);
  tools::Bitmap image{kDigitWidth, kDigitHeight, std::vector<uint8_t>(kDigitWidth * kDigitHeight, kBlack)};
  for (int y = 0; y < kDigitHeight; ++y)
    for (int x = 0; x < kDigitWidth; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      double d = 1e9;
      for (const Stroke& s : strokes)
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
          d = std::min(d, SegmentDistance(px, py, kMargin + s[i].u * box_w, kMargin + s[i].v * box_h,
                                          kMargin + s[i + 1].u * box_w, kMargin + s[i + 1].v * box_h));
      uint8_t colour = kBlack;
      if (d <= kRadius) {
        // Gold at the top to orange at the bottom, one step lighter along
        // the middle of the stroke for a rounded look.
        int shade = (kDigitCount - 2) * y / (kDigitHeight - 1);
        if (d < kRadius * 0.45) shade = std::max(0, shade - 2);
        colour = static_cast<uint8_t>(kDigitFirst + std::clamp(shade, 0, kDigitCount - 1));
      } else if (d <= kRadius + kRimWidth) {
        colour = kOutline;
      }
      image.pixels[static_cast<std::size_t>(y * kDigitWidth + x)] = colour;
    }
  return image;
}

}  // namespace

std::vector<tools::Bitmap> MakeDigits() {
  std::vector<tools::Bitmap> images;
  for (int k = 0; k < 10; ++k) images.push_back(Render(9 - k));
  return images;
}

}  // namespace demo
