// The pc.h memory calls: every segment:offset run is split at the end of its
// segment, so all of it stays inside the arena.
#include <cstring>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/pc.h"
#include "pc/vga.h"

namespace pc {

namespace detail {
const uint8_t* arena = nullptr;
}  // namespace detail

void PokeB(uint16_t seg, uint16_t ofs, uint8_t value) {
  Machine& m = Machine::Current();
  const uint32_t linear = FarPtr{seg, ofs}.Linear();
  m.memory().At(linear) = value;
  m.NoteArenaWrite(linear, 1);
}

uint16_t PeekW(uint16_t seg, uint16_t ofs) {
  return static_cast<uint16_t>(PeekB(seg, ofs) | (PeekB(seg, static_cast<uint16_t>(ofs + 1)) << 8));
}

void PokeW(uint16_t seg, uint16_t ofs, uint16_t value) {
  PokeB(seg, ofs, static_cast<uint8_t>(value));
  PokeB(seg, static_cast<uint16_t>(ofs + 1), static_cast<uint8_t>(value >> 8));
}

void CopyFromArena(FarPtr src, void* dst, uint16_t count) {
  Memory& memory = Machine::Current().memory();
  auto* out = static_cast<uint8_t*>(dst);
  const ArenaRun run = SplitRun(src, count);
  for (int i = 0; i < run.pieces; ++i) {
    std::memcpy(out, memory.data() + run.piece[i].linear, run.piece[i].count);
    out += run.piece[i].count;
  }
}

void CopyToArena(const void* src, FarPtr dst, uint16_t count) {
  Machine& m = Machine::Current();
  const auto* in = static_cast<const uint8_t*>(src);
  const ArenaRun run = SplitRun(dst, count);
  for (int i = 0; i < run.pieces; ++i) {
    std::memcpy(m.memory().data() + run.piece[i].linear, in, run.piece[i].count);
    m.NoteArenaWrite(run.piece[i].linear, run.piece[i].count);
    in += run.piece[i].count;
  }
}

void MoveBytes(FarPtr src, FarPtr dst, uint16_t count) {
  const ArenaRun from = SplitRun(src, count);
  const ArenaRun to = SplitRun(dst, count);
  Machine& m = Machine::Current();
  if (from.pieces == 1 && to.pieces == 1) {
    std::memmove(m.memory().data() + to.piece[0].linear, m.memory().data() + from.piece[0].linear, count);
    m.NoteArenaWrite(to.piece[0].linear, count);
    return;
  }
  // A run that wraps in its segment goes through a copy, so that overlapping
  // source and destination still behave as one memmove.
  uint8_t buffer[0x10000];
  CopyFromArena(src, buffer, count);
  CopyToArena(buffer, dst, count);
}

void FillMem(FarPtr dst, uint16_t count, uint8_t value) {
  Machine& m = Machine::Current();
  const ArenaRun run = SplitRun(dst, count);
  for (int i = 0; i < run.pieces; ++i) {
    std::memset(m.memory().data() + run.piece[i].linear, value, run.piece[i].count);
    m.NoteArenaWrite(run.piece[i].linear, run.piece[i].count);
  }
}

LocalBuffer::LocalBuffer(uint16_t size) {
  Memory& memory = Machine::Current().memory();
  // Word-aligned, as the stack pointer always is.
  const uint32_t taken = (uint32_t{size} + 1) & ~1u;
  if (taken > memory.stack_pointer) RunError(202);
  taken_ = static_cast<uint16_t>(taken);
  memory.stack_pointer = static_cast<uint16_t>(memory.stack_pointer - taken_);
  ptr_ = {kStackSeg, memory.stack_pointer};
}

// Scopes end in the reverse order they began, so the last buffer taken is
// always the first given back.
LocalBuffer::~LocalBuffer() {
  Memory& memory = Machine::Current().memory();
  memory.stack_pointer = static_cast<uint16_t>(memory.stack_pointer + taken_);
}

uint8_t* VideoWindow() { return Machine::Current().vga().Window(); }

}  // namespace pc
