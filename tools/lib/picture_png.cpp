/*
 * Converts pictures between PCX entries and PNG files, keeping palette indices where the PNG has
 * them. PcxToPng writes what the loader would show, as decoded by ShowPcx. PngToPcx goes the other
 * way: it takes over or assigns the indices, fills in colours the caller wants at certain indices,
 * optionally lends indices out, and only then encodes the file. CreditsGrey and ShowsSame serve
 * the lending step by comparing colours as the 6-bit DAC shows them.
 */
#include "tools/lib/picture_png.h"

#include <algorithm>
#include <map>

#include "tools/lib/png_file.h"

namespace tools {
namespace {

std::string SizeText(unsigned w, unsigned h) { return std::to_string(w) + "x" + std::to_string(h); }

// Screen rows top to bottom, `width` x `height` from the window's top left.
Bitmap ScreenPart(const ShownPcx& shown, uint16_t width, uint16_t height) {
  // The size must lie within the 320x200 screen. Rows are 320 bytes apart in the window however
  // narrow the part is, so a wider one would pick up pixels of the next row.
  Bitmap image{width, height, {}};
  image.pixels.reserve(std::size_t{width} * height);
  for (std::size_t y = 0; y < height; ++y) {
    const auto row = shown.window.begin() + static_cast<std::ptrdiff_t>(y * kScreenWidth);
    image.pixels.insert(image.pixels.end(), row, row + width);
  }
  return image;
}

std::string UsedGreys(const Bitmap& image) {
  for (const uint8_t p : image.pixels)
    if (p == kCreditsDarkGrey || p == kCreditsLightGrey)
      return "it uses colours 253 and 254, which the program turns into the greys of the credits line";
  return {};
}

}  // namespace

std::string PcxToPng(std::span<const uint8_t> entry, const std::filesystem::path& png) {
  const ShownPcx shown = ShowPcx(entry);
  // A picture that spills is only complete with its surroundings, and one without width or height
  // would give an empty PNG; both are exported as the full screen.
  const bool whole_screen = shown.spills || shown.width == 0 || shown.height == 0;
  const Bitmap image = whole_screen ? ScreenPart(shown, kScreenWidth, kScreenHeight)
                                    : ScreenPart(shown, shown.width, shown.height);
  WriteIndexedPng(png, image, shown.file_palette, false);
  const std::string note = PcxScreenNote(shown);
  if (note.empty()) return {};
  return "resolution fields " + SizeText(shown.width, shown.height) + ": " + note +
         (whole_screen ? "; the PNG holds the whole screen as shown" : "");
}

PictureFromPng PngToPcx(const std::filesystem::path& png, const IndexColours& wanted, const std::array<bool, 256>* lend) {
  const PngPicture picture = ReadPng(png);
  PictureFromPng result;
  Bitmap image{static_cast<uint16_t>(picture.width), static_cast<uint16_t>(picture.height), {}};
  FilePalette palette{};
  if (picture.indexed) {
    for (const uint8_t p : picture.pixels)
      if (p < picture.opacity.size() && picture.opacity[p] != 0xFF)
        throw ImageError(png.string() + ": has transparent pixels (palette entry " + std::to_string(p) +
                         " is transparent); a picture has none");
    image.pixels = picture.pixels;
    std::fill_n(result.defined.begin(), picture.palette.size(), true);
    for (std::size_t i = 0; i < picture.palette.size(); ++i)
      std::copy(picture.palette[i].begin(), picture.palette[i].end(), palette.begin() + static_cast<std::ptrdiff_t>(3 * i));
  } else {
    result.numbered = true;
    std::map<uint32_t, uint8_t> index_of;
    std::vector<uint32_t> colours;
    const std::size_t pixels = std::size_t{picture.width} * picture.height;
    for (std::size_t i = 0; i < pixels; ++i) {
      const uint8_t* p = &picture.rgba[4 * i];
      if (p[3] != 0xFF)
        throw ImageError(png.string() + ": has transparent pixels; a picture has none");
      const uint32_t rgb = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      // Colours are listed in order of first appearance, which makes the numbering repeatable. The
      // 0 is a placeholder until the indices are handed out below.
      if (index_of.emplace(rgb, 0).second) colours.push_back(rgb);
      if (colours.size() > 256)
        throw ImageError(png.string() + ": more than 256 colours; reduce it to 256 first (banktool does not "
                         "quantise), or save it as a palette PNG");
    }
    // The indices the credits line's greys and the image sets take are
    // kept free while there is room, the greys longest.
    std::array<bool, 256> taken{};
    taken[kCreditsDarkGrey] = taken[kCreditsLightGrey] = true;
    std::array<bool, 256> keep_free = taken;
    for (std::size_t i = 0; i < wanted.size(); ++i) keep_free[i] = keep_free[i] || wanted[i].has_value();
    const auto free_of = [](const std::array<bool, 256>& reserved) {
      return static_cast<std::size_t>(std::count(reserved.begin(), reserved.end(), false));
    };
    // Reservations are dropped in two steps. If 20 indices besides the greys are wanted, 234 are
    // free: 230 colours avoid them all, 250 avoid just the two greys, and 255 may use every index.
    if (colours.size() > free_of(keep_free)) keep_free = colours.size() <= free_of(taken) ? taken : std::array<bool, 256>{};
    std::size_t next = 0;
    for (const uint32_t rgb : colours) {
      while (keep_free[next]) ++next;
      index_of[rgb] = static_cast<uint8_t>(next);
      result.defined[next] = true;
      palette[3 * next] = static_cast<uint8_t>(rgb >> 16);
      palette[3 * next + 1] = static_cast<uint8_t>(rgb >> 8);
      palette[3 * next + 2] = static_cast<uint8_t>(rgb);
      ++next;
    }
    image.pixels.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
      const uint8_t* p = &picture.rgba[4 * i];
      // The key must be built exactly as in the first pass; a different one would silently add an
      // entry with index 0.
      image.pixels[i] = index_of[uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]];
    }
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // Colours the PNG defines itself win over the wanted ones, even where no pixel uses them.
    if (!wanted[i] || result.defined[i]) continue;
    std::copy(wanted[i]->begin(), wanted[i]->end(), palette.begin() + static_cast<std::ptrdiff_t>(3 * i));
    result.filled[i] = true;
  }
  if (lend) {
    std::array<bool, 256> used{};
    for (const uint8_t p : image.pixels) used[p] = true;
    std::array<bool, 256> take{};
    std::array<bool, 256> reserved = *lend;
    for (std::size_t i = 0; i < 256; ++i) {
      // A filled index already holds the wanted colour, so there is nothing to take back.
      if (!(*lend)[i] || !wanted[i] || result.filled[i]) continue;
      // An index is taken only if its present colour would look different on the screen from the
      // wanted one.
      take[i] = (used[i] || result.defined[i]) && !ShowsSame(&palette[3 * i], wanted[i]->data());
    }
    // The greys are reserved even when the caller does not lend them, but taken only if pixels use
    // them in another shade.
    for (const uint8_t grey : {kCreditsDarkGrey, kCreditsLightGrey}) {
      reserved[grey] = true;
      take[grey] = take[grey] || (used[grey] && !ShowsSame(&palette[3 * grey], CreditsGrey(grey).data()));
    }
    result.lent = LendColours(image, palette, take, reserved, wanted);
  }
  // Counted after the lending, so that it describes the pixels as they go into the file; the local
  // array above describes them before it.
  for (const uint8_t p : image.pixels) result.used[p] = true;
  result.palette = palette;
  if (const std::string greys = UsedGreys(image); !greys.empty()) result.warnings.push_back(greys);
  result.pcx = WritePcxFile(image, palette);
  if (image.width > kScreenWidth || image.height > kScreenHeight)
    result.warnings.push_back(SizeText(image.width, image.height) + " is larger than the 320x200 screen: " +
                              PcxScreenNote(ShowPcx(result.pcx)));
  return result;
}

Rgb CreditsGrey(uint8_t colour) {
  const auto level = static_cast<uint8_t>(colour == kCreditsDarkGrey ? 30 : 50);
  // Widens 6 bits to 8 by repeating the top bits: 30 becomes 121 and 50 becomes 203, which give 30
  // and 50 again when shifted right by two.
  const auto value = static_cast<uint8_t>(level << 2 | level >> 4);
  return {value, value, value};
}

bool ShowsSame(const uint8_t* a, const uint8_t* b) {
  // The DAC drops the low two bits, so 120 and 123 look the same, while 124 is one step brighter.
  return a[0] >> 2 == b[0] >> 2 && a[1] >> 2 == b[1] >> 2 && a[2] >> 2 == b[2] >> 2;
}

std::vector<std::string> NativePcxWarnings(std::span<const uint8_t> entry) {
  const ShownPcx shown = ShowPcx(entry);
  // Only a difference between the two sizes is reported here; a picture that is merely smaller
  // than the screen gives no warning. When they do differ, PcxScreenNote has a text for every
  // case.
  if (shown.width == shown.window_width && shown.height == shown.window_height) return {};
  return {"resolution fields " + SizeText(shown.width, shown.height) + " differ from its window " +
          SizeText(shown.window_width, shown.window_height) + ": " + PcxScreenNote(shown)};
}

}  // namespace tools
