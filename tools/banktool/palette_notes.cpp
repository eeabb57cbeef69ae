/*
 * Counts which palette indices a set of images draws and words the findings for warnings.
 * DrawnIndices makes the counts, and SharedIndicesNote sets them against the picture's used
 * indices, with IndexList and Hex writing its numbers and colours. Nothing here prints or keeps
 * state.
 */
#include "tools/banktool/palette_notes.h"

#include <cstdio>

#include "tools/lib/picture_png.h"

namespace banktool {

std::array<std::size_t, 256> DrawnIndices(const std::vector<tools::Bitmap>& images) {
  std::array<std::size_t, 256> drawn{};
  for (const tools::Bitmap& image : images)
    for (const uint8_t p : image.pixels) ++drawn[p];
  drawn[0] = drawn[tools::kCreditsDarkGrey] = drawn[tools::kCreditsLightGrey] = 0;
  return drawn;
}

std::string IndexList(const std::array<bool, 256>& indices) {
  std::string list;
  for (int i = 0; i < 256; ++i) {
    if (!indices[i]) continue;
    int last = i;
    while (last + 1 < 256 && indices[last + 1]) ++last;
    list += (list.empty() ? "" : ", ") + std::to_string(i) + (last > i ? "-" + std::to_string(last) : "");
    // Jumps to the run's end, and the loop's ++i steps past it: flags at 3, 4, 5 and 9 give "3-5,
    // 9".
    i = last;
  }
  return list;
}

std::string Hex(const uint8_t* rgb) {
  // Exactly "#", six hex digits and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

std::string SharedIndicesNote(const std::string& set, const std::array<std::size_t, 256>& drawn,
                              const std::array<bool, 256>& used, const tools::FilePalette& palette) {
  std::array<bool, 256> shared{};
  std::string shown;
  std::size_t pixels = 0;
  std::size_t named = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    if (drawn[i] == 0) continue;
    // One drawn index that the picture leaves free can hold a colour of the set's own, so there is
    // no note.
    if (!used[i]) return {};
    shared[i] = true;
    pixels += drawn[i];
    // Counts every drawn index but spells out only the first three.
    if (named++ < 3) shown += (shown.empty() ? "" : ", ") + std::to_string(i) + " as " + Hex(&palette[3 * i]);
  }
  if (pixels == 0) return {};
  if (named > 3) shown += ", ...";
  return set + " draws only with indices the picture's own pixels use too (" + IndexList(shared) + "): all " +
         std::to_string(pixels) + " of its pixels show colours of the picture (" + shown +
         "); if it was drawn in other colours, pack the picture from a PNG with --lend-digit-colours";
}

}  // namespace banktool
