#include "host/cont_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

std::vector<uint32_t> Scaled(const std::vector<uint32_t>& source, int source_w, int source_h, int place_w,
                             int place_h) {
  SharpScaler scaler;
  scaler.Prepare(source_w, source_h, place_w, place_h);
  std::vector<uint32_t> out(static_cast<size_t>(place_w) * place_h, 0xDEADBEEF);
  scaler.Scale(source.data(), out.data(), place_w);
  return out;
}

TEST(SharpScaleTest, FactorCoversThePlace) {
  EXPECT_EQ(SharpFactor(320, 200, 960, 720), 4);   // 1280x800 brought down
  EXPECT_EQ(SharpFactor(320, 200, 320, 240), 2);
  EXPECT_EQ(SharpFactor(640, 400, 960, 720), 2);
  EXPECT_EQ(SharpFactor(320, 200, 100, 75), 1);   // a tiny window never enlarges below 1
}

TEST(SharpScaleTest, BlendKeepsChannelsApart) {
  EXPECT_EQ(BlendPixels(0x12345678, 0x9ABCDEF0, 0), 0x12345678u);
  const uint32_t mid = BlendPixels(0x00FF00FF, 0xFF00FF00, 128);
  for (int shift = 0; shift < 32; shift += 8) EXPECT_NEAR(static_cast<int>(mid >> shift & 0xFF), 127, 1) << shift;
  EXPECT_EQ(BlendPixels(0xFFFFFFFF, 0xFFFFFFFF, 200), 0xFFFFFFFFu);  // no carry out of a full channel
}

// At a whole multiple of the source nothing blends: plain pixel copies.
TEST(SharpScaleTest, WholeMultipleIsNearestNeighbour) {
  const std::vector<uint32_t> source = {1, 2, 3, 4, 5, 6};  // 3x2
  const std::vector<uint32_t> out = Scaled(source, 3, 2, 6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(out[y * 6 + x], source[(y / 2) * 3 + x / 2]) << x << "," << y;
}

// 320x200 to 960x720: across, an exact three times; down, 800 enlarged
// rows brought to 720. Every output pixel is its source pixel's colour or,
// only where two source rows meet, one blend between them; never a smear
// over several pixels, and the picture's corners stay put.
TEST(SharpScaleTest, NonWholeSizeBlendsOnlyAtPixelEdges) {
  constexpr int kW = 320, kH = 200, kPlaceW = 960, kPlaceH = 720;
  std::vector<uint32_t> source(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) source[y * kW + x] = ((x + y) % 2) ? 0x00FFFFFF : 0;
  const std::vector<uint32_t> out = Scaled(source, kW, kH, kPlaceW, kPlaceH);
  const auto pure = [](uint32_t p) { return p == 0 || p == 0x00FFFFFF; };
  for (int x = 0; x < kPlaceW; ++x) ASSERT_TRUE(pure(out[300 * kPlaceW + x])) << x;
  int blended = 0;
  for (int y = 0; y < kPlaceH; ++y) {
    const uint32_t p = out[y * kPlaceW + 400];
    if (pure(p)) continue;
    ++blended;
    ASSERT_GT(y, 0);
    ASSERT_LT(y, kPlaceH - 1);
    EXPECT_TRUE(pure(out[(y - 1) * kPlaceW + 400]) && pure(out[(y + 1) * kPlaceW + 400])) << y;
  }
  EXPECT_GT(blended, 0);
  EXPECT_LT(blended, kPlaceH / 3);
  EXPECT_EQ(out[0], source[0]);
  EXPECT_EQ(out[kPlaceW - 1], source[kW - 1]);
  EXPECT_EQ(out[(kPlaceH - 1) * kPlaceW], source[(kH - 1) * kW]);
  EXPECT_EQ(out.back(), source.back());
}

// The place lies inside a larger surface: rows are written at the pitch
// and nothing beyond the place is touched.
TEST(SharpScaleTest, WritesOnlyThePlace) {
  const std::vector<uint32_t> source = {7, 8, 9, 10};  // 2x2
  SharpScaler scaler;
  scaler.Prepare(2, 2, 3, 3);
  constexpr int kPitch = 5;
  std::vector<uint32_t> surface(kPitch * 4, 0xDEADBEEF);
  scaler.Scale(source.data(), surface.data() + kPitch + 1, kPitch);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kPitch; ++x) {
      const bool inside = y >= 1 && x >= 1 && x < 4;
      EXPECT_EQ(surface[y * kPitch + x] == 0xDEADBEEF, !inside) << x << "," << y;
    }
}

}  // namespace
}  // namespace host
