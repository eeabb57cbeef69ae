// Icon sets: images stored one after another as image records
// (formats/image_record.h), with no count or header. Frame sets use the
// same records (see frame_set_writer.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "formats/image_record.h"

namespace tools {

struct ImageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// One image: width x height palette indices, rows top to bottom.
struct Bitmap {
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint8_t> pixels;
};

// The largest record the loaders can take: its size is computed in 16 bits.
inline constexpr std::size_t kMaxImageRecord = format::kMaxImageRecord;
// The slots of the program's icon table.
inline constexpr std::size_t kMaxIcons = format::kIconSlots;

// The record of one image. ImageError for a width or height of 0, pixels
// that do not match the size, or a record above kMaxImageRecord bytes.
std::vector<uint8_t> ImageRecord(const Bitmap& image);
// The records of `images` back to back. ImageError as for ImageRecord.
std::vector<uint8_t> ImageRecords(const std::vector<Bitmap>& images);

// An icon set entry: 1 to kMaxIcons images (ImageError otherwise).
std::vector<uint8_t> WriteIconSet(const std::vector<Bitmap>& images);

}  // namespace tools
