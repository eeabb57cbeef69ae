// Heap blocks named by a segment alone. The heap block behind a segment is
// remembered in the last six bytes of the paragraph just below the data,
// which lie inside the block itself, so freeing needs nothing but the
// segment.
#include "services/services.h"
#include "services/services_internal.h"

#include "pc/pc.h"

namespace {

constexpr uint16_t kPtrOfs = 0x0A;
constexpr uint16_t kPtrSeg = 0x0C;
constexpr uint16_t kSize = 0x0E;
// Largest requests whose heap size (plus the extra paragraph) fits 16 bits.
constexpr uint16_t kMaxParas = 4094;
constexpr uint16_t kMaxBytes = 65519;
constexpr uint8_t kOutOfMemory = 203;

// The heap hands out offsets 0 or 8, so the next paragraph boundary past P
// is segment(P) + 1, and the bookkeeping at 0Ah..0Fh of segment(P) is
// inside the block in both cases.
uint16_t Place(pc::FarPtr p, uint16_t size) {
  const auto s = static_cast<uint16_t>(p.seg + 1);
  pc::PokeW(p.seg, kPtrOfs, p.ofs);
  pc::PokeW(p.seg, kPtrSeg, p.seg);
  pc::PokeW(p.seg, kSize, size);
  return s;
}

}  // namespace

uint16_t AllocSegmentBlock(uint16_t Paras) {
  // A larger count would wrap the 16-bit size and hand out a block far
  // smaller than asked for; no heap block can be that big, so it is out of
  // memory like any other request the heap cannot meet.
  if (Paras > kMaxParas) pc::RunError(kOutOfMemory);
  const auto size = static_cast<uint16_t>((Paras + 1) * 16);
  return Place(pc::GetMem(size), size);
}

bool TryAllocSegmentBlock(uint16_t& Seg, uint16_t Size) {
  // Same wrap guard as above: such a request cannot be supplied.
  if (Size > kMaxBytes) return false;
  const auto size = static_cast<uint16_t>(Size + 16);
  if (pc::MaxAvail() < size) return false;
  Seg = Place(pc::GetMem(size), size);
  return true;
}

void FreeSegmentBlock(uint16_t Seg) {
  const auto below = static_cast<uint16_t>(Seg - 1);
  const pc::FarPtr p{pc::PeekW(below, kPtrSeg), pc::PeekW(below, kPtrOfs)};
  pc::FreeMem(p, pc::PeekW(below, kSize));
}
