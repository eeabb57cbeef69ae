// The memory arena: 1 MiB plus the 64 KiB that FFFF:xxxx reaches. Every
// segment:offset is inside it, so no data the program handles can reach
// outside. Regions used: the BIOS data area at 0040:0000 (its fields in
// bios_data.h), the program's stack segment, the colour text screen at
// B800:0000 and the program heap. The machine's own: the program reaches the
// arena through pc.h only.
#pragma once

#include <cstdint>

#include "pc/types.h"
#include "pc/zeroed_bytes.h"

namespace pc {

class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;
  uint8_t& At(uint32_t linear) { return bytes_[linear]; }  // linear < kSize
  uint8_t& At(uint16_t seg, uint16_t ofs) { return bytes_[FarPtr{seg, ofs}.Linear()]; }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  static constexpr uint16_t kStackSize = 0x4000;
  // The stack pointer within the stack segment: locals take room below it.
  uint16_t stack_pointer = kStackSize;

 private:
  ZeroedBytes bytes_{kSize};
};

// The stack segment: 16 KiB (the run-time's default stack) right below the
// default heap and outside it. The buffers the program keeps as procedure
// locals live here (see LocalBuffer in pc.h), so the heap holds exactly the
// blocks the program's steps take.
inline constexpr uint16_t kStackSeg = 0x0C00;

// A run of bytes from seg:ofs, its offset wrapping at the end of the segment,
// as at most two linear pieces, both inside the arena.
struct ArenaPiece {
  uint32_t linear = 0;
  uint32_t count = 0;
};
struct ArenaRun {
  ArenaPiece piece[2];
  int pieces = 0;
};
inline ArenaRun SplitRun(FarPtr at, uint32_t count) {
  ArenaRun run;
  if (count == 0) return run;
  const uint32_t first = count < 0x10000u - at.ofs ? count : 0x10000u - at.ofs;
  run.piece[run.pieces++] = {at.Linear(), first};
  // A run never covers more than its 64 KiB segment.
  const uint32_t rest = (count < 0x10000u ? count : 0x10000u) - first;
  if (rest) run.piece[run.pieces++] = {uint32_t{at.seg} * 16u, rest};
  return run;
}

}  // namespace pc
