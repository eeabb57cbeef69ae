// A bank file is a run of entries with no index: each a 26-byte header,
// then its packed data (pklib implode). The program's bank layer walks the
// headers; the tools read and write them.
#pragma once

#include <cstdint>

namespace format {

inline constexpr uint16_t kEntryHeaderSize = 26;
// Header layout: 5 unused bytes (0 when the tools write them), the name's
// length, a 12-byte name field (upper case, the rest zero), then the packed
// and the unpacked size, signed 32-bit little-endian.
inline constexpr uint16_t kEntryNameLengthAt = 5;
inline constexpr uint16_t kEntryNameAt = 6;
inline constexpr uint8_t kEntryNameSize = 12;
inline constexpr uint16_t kEntryPackedSizeAt = 18;
inline constexpr uint16_t kEntryUnpackedSizeAt = 22;

// The signed 32-bit little-endian number at `at` (a size field).
inline int32_t EntryLong(const uint8_t* header, uint16_t at) {
  const uint32_t v = uint32_t{header[at]} | uint32_t{header[at + 1]} << 8 |
                     uint32_t{header[at + 2]} << 16 | uint32_t{header[at + 3]} << 24;
  return static_cast<int32_t>(v);
}

}  // namespace format
