// Where the BIOS keeps its data in the arena, and the colour text screen:
// fixed addresses of the PC that the BIOS, the program and the tests all
// read and write (the shift state, the tick count, the text cells).
#pragma once

#include <cstdint>

namespace pc {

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
inline constexpr uint16_t kBdaKeyBufferEnd = 0x003E;
inline constexpr uint16_t kBdaCursorShape = 0x0060;
inline constexpr uint16_t kBdaBufferStartPtr = 0x0080;
inline constexpr uint16_t kBdaBufferEndPtr = 0x0082;
inline constexpr uint16_t kBdaRows = 0x0084;        // rows on screen minus one
inline constexpr uint16_t kTextSeg = 0xB800;
inline constexpr uint16_t kTextColumns = 80;
inline constexpr uint16_t kTextRows = 25;
inline constexpr uint16_t kTextBytes = kTextColumns * kTextRows * 2;

}  // namespace pc
