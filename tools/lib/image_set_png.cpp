/*
 * Converts an image set entry to a folder of numbered palette PNGs and back. Export parses the
 * entry with ReadImageSet and writes a PNG for each image that has pixels; import gathers the
 * files by number, decodes them in that order and joins their records. Slots, RecordLimit and
 * FileName hold what differs between the two kinds, so both directions agree on limits and names.
 * Pixel indices are not remapped in either direction.
 */
#include "tools/lib/image_set_png.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "tools/lib/frame_set_writer.h"
#include "tools/lib/image_set_reader.h"

namespace tools {
namespace {

std::size_t Slots(ImageSetKind kind) { return kind == ImageSetKind::kIcons ? kMaxIcons : kMaxFrames; }
std::size_t RecordLimit(ImageSetKind kind) {
  return kind == ImageSetKind::kIcons ? kMaxImageRecord : kMaxFrameRecord;
}

std::string FileName(ImageSetKind kind, std::size_t number) {
  char name[16];
  // The width is a minimum, so icon 100 becomes 100.png.
  std::snprintf(name, sizeof name, kind == ImageSetKind::kIcons ? "%02zu.png" : "%03zu.png", number);
  return name;
}

// The number a PNG's name gives ("07.png" -> 7), or -1 for a name that is
// not digits followed by ".png".
long NumberOf(const std::string& name) {
  const std::size_t dot = name.find('.');
  // At most three digits may stand before the first dot, which keeps std::stol below in range. The
  // extension is everything from that dot on, so "07.old.png" gives -1.
  if (dot == 0 || dot == std::string::npos || dot > 3) return -1;
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext != ".png") return -1;
  if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot), [](unsigned char c) { return std::isdigit(c); }))
    return -1;
  return std::stol(name.substr(0, dot));
}

}  // namespace

std::array<uint8_t, 768> GreyRamp() {
  std::array<uint8_t, 768> palette{};
  // Three equal bytes a colour: bytes 765 to 767 all become 255.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i / 3);
  return palette;
}

ImageSetExport ImageSetToFolder(std::span<const uint8_t> entry, ImageSetKind kind,
                                const std::filesystem::path& folder, const std::array<uint8_t, 768>& palette) {
  const ImageSet set = ReadImageSet(entry, Slots(kind), RecordLimit(kind));
  // A fault does not stop the export: the images read before it are still written, and only exact
  // turns false.
  ImageSetExport result{set.notes, set.fault, set.fault.empty()};
  std::filesystem::create_directories(folder);
  for (std::size_t i = 0; i < set.images.size(); ++i) {
    const Bitmap& image = set.images[i];
    if (image.width == 0 || image.height == 0) {
      // A font's empty frame comes back from a missing file; other sizes
      // without pixels cannot be a PNG.
      if (kind == ImageSetKind::kFrames && image.width == 0 && image.height == 0) continue;
      result.notes.push_back("image " + std::to_string(i) + " is " + std::to_string(image.width) + "x" +
                             std::to_string(image.height) + ", which no PNG can be");
      result.exact = false;
      continue;
    }
    WriteIndexedPng(folder / FileName(kind, i), image, palette, true);
  }
  return result;
}

ImageSetFromFolder FolderToImageSet(const std::filesystem::path& folder, ImageSetKind kind) {
  // Directory order is unspecified. The map sorts the files by number, and its last key gives the
  // size of the set.
  std::map<long, std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".png") continue;
    const long number = NumberOf(name);
    if (number < 0) throw ImageError((folder / name).string() + ": not named by its number (" + FileName(kind, 0) + ", ...)");
    if (static_cast<std::size_t>(number) >= Slots(kind))
      throw ImageError((folder / name).string() + ": the program has only " + std::to_string(Slots(kind)) + " slots");
    // "7.png" and "07.png" are different files with the same number, so a clash is possible and is
    // refused.
    if (!files.emplace(number, item.path()).second)
      throw ImageError((folder / name).string() + ": a second PNG for number " + std::to_string(number));
  }
  if (files.empty()) throw ImageError(folder.string() + ": no PNG files");
  ImageSetFromFolder result;
  // One more than the highest number: a font with only 065.png gets 66 bitmaps, of which the first
  // 65 stay 0x0.
  std::vector<Bitmap> images(static_cast<std::size_t>(files.rbegin()->first) + 1);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto found = files.find(static_cast<long>(i));
    if (found == files.end()) {
      if (kind == ImageSetKind::kIcons)
        throw ImageError(folder.string() + ": no " + FileName(kind, i) + " (icons are numbered from 00 without a gap)");
      continue;  // an empty frame
    }
    const PngPicture png = ReadPng(found->second);
    if (!png.indexed)
      throw ImageError(found->second.string() + ": not a palette PNG; the program draws palette indices, so save "
                       "it in indexed mode with the picture's palette");
    Bitmap& image = images[i];
    image = {static_cast<uint16_t>(png.width), static_cast<uint16_t>(png.height), png.pixels};
    // Files are read in number order, so the lowest-numbered PNG settles an index's colour. One
    // whose palette is too short leaves the index open for a later PNG. Index 0 is skipped because
    // it is transparent.
    for (const uint8_t p : image.pixels)
      if (p != 0 && !result.colours[p] && p < png.palette.size()) result.colours[p] = png.palette[p];
    // ImageRecord knows only the general record limit, so the lower one for frames has to be
    // checked here, where the file can also be named.
    if (std::size_t{image.width} * image.height + 4 > RecordLimit(kind))
      throw ImageError(found->second.string() + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                       " is larger than the loader can hold");
  }
  std::vector<uint8_t>& entry = result.entry;
  for (const Bitmap& image : images) {
    // ImageRecord refuses a size of 0, so an empty frame's four zero header bytes are written
    // directly.
    if (image.width == 0) {
      entry.insert(entry.end(), 4, 0);
      continue;
    }
    const std::vector<uint8_t> record = ImageRecord(image);
    entry.insert(entry.end(), record.begin(), record.end());
  }
  return result;
}

}  // namespace tools
