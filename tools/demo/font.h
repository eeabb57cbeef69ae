// The credits font: one frame per code from 0 to Z (90), light grey
// letters with a dark grey shadow one pixel down and right, spaced by
// their own width.
#pragma once

#include <vector>

#include "tools/lib/icon_set_writer.h"

namespace demo {

inline constexpr int kFontHeight = 8;  // seven rows of letter and the shadow

std::vector<tools::Bitmap> MakeFont();

}  // namespace demo
