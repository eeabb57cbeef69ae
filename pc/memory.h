// The memory arena: 1 MiB plus the 64 KiB that FFFF:xxxx reaches. Every
// segment:offset is inside it, so no data the program handles can reach
// outside. Regions used: the BIOS data area at 0040:0000, the colour text
// screen at B800:0000 and the program heap.
#pragma once

#include <array>
#include <cstdint>

#include "pc/types.h"

namespace pc {

class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;
  uint8_t& At(uint32_t linear) { return bytes_[linear]; }  // linear < kSize
  uint8_t& At(uint16_t seg, uint16_t ofs) { return bytes_[FarPtr{seg, ofs}.Linear()]; }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  std::array<uint8_t, kSize> bytes_{};
};

// BIOS data area locations the program and the BIOS share.
inline constexpr uint16_t kBiosDataSeg = 0x0040;
inline constexpr uint16_t kBdaShiftState = 0x0017;
inline constexpr uint16_t kBdaKeyBufferHead = 0x001A;
inline constexpr uint16_t kBdaKeyBufferTail = 0x001C;
inline constexpr uint16_t kBdaKeyBuffer = 0x001E;  // 16 words, to 003Dh
inline constexpr uint16_t kBdaVideoMode = 0x0049;
inline constexpr uint16_t kBdaColumns = 0x004A;
inline constexpr uint16_t kBdaCursor = 0x0050;     // page 0: column, row
inline constexpr uint16_t kBdaTickCount = 0x006C;  // 32 bits
inline constexpr uint16_t kBdaMidnight = 0x0070;
inline constexpr uint16_t kTextSeg = 0xB800;

}  // namespace pc
