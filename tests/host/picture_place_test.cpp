// Where the picture goes in the window, for each choice of aspect and
// scaling.
#include "host/picture_place.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct PlaceCase {
  int window_w, window_h, source_w, source_h;
  Aspect aspect;
  bool whole;
  Placement place;
};

TEST(PicturePlaceTest, PlacesAsChosen) {
  const PlaceCase cases[] = {
      // Smooth: the largest rectangle of the shape, centred.
      {960, 720, 320, 200, Aspect::k4To3, false, {0, 0, 960, 720}},
      {1920, 1080, 320, 200, Aspect::k4To3, false, {240, 0, 1440, 1080}},
      {960, 1000, 640, 400, Aspect::k4To3, false, {0, 140, 960, 720}},
      {960, 720, 320, 200, Aspect::kSquare, false, {0, 60, 960, 600}},
      {1920, 1080, 640, 400, Aspect::kSquare, false, {96, 0, 1728, 1080}},
      // Whole blocks at 4:3: as near 5 across by 6 down as fits; the
      // largest within a tenth of that shape.
      {1600, 1200, 320, 200, Aspect::k4To3, true, {0, 0, 1600, 1200}},     // 5x6 exactly
      {1920, 1080, 320, 200, Aspect::k4To3, true, {320, 40, 1280, 1000}},  // 4x5, 4% off
      // Nothing within a tenth: the truest shape, the largest of those.
      {960, 720, 320, 200, Aspect::k4To3, true, {0, 60, 960, 600}},  // 3x3
      {1280, 960, 320, 200, Aspect::k4To3, true, {160, 80, 960, 800}},  // 3x4, 11% off
      {1920, 1080, 640, 400, Aspect::k4To3, true, {320, 140, 1280, 800}},  // 2x2
      // Whole blocks with square pixels: the largest whole multiple.
      {1920, 1080, 320, 200, Aspect::kSquare, true, {160, 40, 1600, 1000}},  // 5x5
      {1000, 700, 320, 200, Aspect::kSquare, true, {20, 50, 960, 600}},
      // A window smaller than the picture shows it brought down.
      {300, 200, 320, 200, Aspect::kSquare, true, {0, 6, 300, 187}},
      {0, 200, 320, 200, Aspect::k4To3, false, {}},
  };
  for (const PlaceCase& c : cases) {
    const Placement p = PlacePicture(c.window_w, c.window_h, c.source_w, c.source_h, c.aspect, c.whole);
    EXPECT_EQ(p, c.place) << c.window_w << "x" << c.window_h << " " << c.source_w << "x" << c.source_h << " whole "
                          << c.whole << ": got " << p.x << "," << p.y << " " << p.w << "x" << p.h;
  }
}

}  // namespace
}  // namespace host
