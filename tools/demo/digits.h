// The ten countdown digits: thick rounded strokes with a dark outline,
// shaded from bright gold at the top to deep orange at the bottom. Image
// k shows the digit 9 - k, since the countdown shows image 0 first.
#pragma once

#include <vector>

#include "tools/lib/icon_set_writer.h"

namespace demo {

inline constexpr int kDigitWidth = 34;
// The program keeps 45 rows behind the digits and restores them between
// steps; a taller digit would leave its lower rows behind.
inline constexpr int kDigitHeight = 45;

std::vector<tools::Bitmap> MakeDigits();

}  // namespace demo
