// Set-1 scan codes as the keyboard controller hands them to the program:
// a key's make code when it goes down, the same with bit 7 set when it is
// let go, an extended key's code after an E0 prefix byte.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

inline constexpr uint8_t kScanExtended = 0xE0;
inline constexpr uint8_t kScanRelease = 0x80;

// The key the bytes of one press or release are of: its make code, an
// extended one as E0xxh.
inline uint16_t ScanKey(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return 0;
  const auto code = static_cast<uint16_t>(bytes.back() & ~kScanRelease & 0xFF);
  return bytes.size() > 1 ? static_cast<uint16_t>(kScanExtended << 8 | code) : code;
}

inline bool ScanIsRelease(const std::vector<uint8_t>& bytes) {
  return !bytes.empty() && (bytes.back() & kScanRelease) != 0;
}

}  // namespace host
