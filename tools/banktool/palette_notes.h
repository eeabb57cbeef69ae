// What the digits and the font look like on the picture's palette, in the
// words pack and check share. Both draw palette indices of the picture;
// where the picture's own pixels take every index a set draws, the set
// has no colour of its own on the screen.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tools/lib/icon_set_writer.h"
#include "tools/lib/pcx_writer.h"

namespace banktool {

// How many pixels of `images` draw each index; 0, the transparent one,
// and the credits line's two greys, which the program sets itself, count
// as none.
std::array<std::size_t, 256> DrawnIndices(const std::vector<tools::Bitmap>& images);

// "224-239, 241" for the indices set in `indices`.
std::string IndexList(const std::array<bool, 256>& indices);

// "#1a2b3c": a palette entry as 8-bit red, green, blue.
std::string Hex(const uint8_t* rgb);

// The line for an image set `set` whose every drawn index is one the
// picture's own pixels (`used`) take too: which, and the colours it then
// shows from `palette`. Empty otherwise.
std::string SharedIndicesNote(const std::string& set, const std::array<std::size_t, 256>& drawn,
                              const std::array<bool, 256>& used, const tools::FilePalette& palette);

}  // namespace banktool
