// The continue screen's background: a sunset over two ranges of hills
// under a starry sky, with the title at the top. Rows 47 to 97 stay plain
// sky, for the countdown digits, and the lower right corner stays plain
// dark ground, for the credits line.
#pragma once

#include "tools/lib/icon_set_writer.h"
#include "tools/lib/pcx_writer.h"

namespace demo {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

struct Picture {
  tools::Bitmap image;
  tools::DacPalette palette{};
};

Picture PaintPicture();

}  // namespace demo
