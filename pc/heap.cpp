/*
 * Manages the program's heap as ranges of linear addresses, with one ordered map for free blocks,
 * one for blocks handed out, and a top above which nothing is allocated. Allocation searches the
 * free blocks first and raises the top only when none fits. Freeing merges neighbours and lowers
 * the top where it can. The class methods return error codes, which the Pascal-style calls at the
 * end pass to RunError for the current machine's heap.
 */
#include "pc/heap.h"

#include <algorithm>
#include <iterator>

#include "pc/machine.h"
#include "pc/pc.h"

namespace pc {

// An end below the start gives an empty heap, so end_ - top_ cannot wrap to a huge size.
Heap::Heap(uint16_t start_seg, uint16_t end_seg)
    : start_(uint32_t{start_seg} * 16),
      end_(std::max(uint32_t{start_seg} * 16, uint32_t{end_seg} * 16)),
      top_(start_) {}

uint8_t Heap::Allocate(uint16_t size, FarPtr& block) {
  const uint32_t bytes = Granules(size);
  if (bytes == 0) {  // a pointer to no storage
    block = Normalize(top_);
    return 0;
  }
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < bytes) continue;
    const uint32_t at = it->first;
    // The tail of a larger block stays free: 10 bytes round to 16, so a 24-byte block at 1000h
    // leaves 8 bytes at 1010h.
    const uint32_t rest = it->second - bytes;
    free_.erase(it);
    if (rest) free_.emplace(at + bytes, rest);
    used_.emplace(at, bytes);
    block = Normalize(at);
    return 0;
  }
  if (end_ - top_ < bytes) return kOutOfMemory;
  used_.emplace(top_, bytes);
  block = Normalize(top_);
  top_ += bytes;
  return 0;
}

void Heap::AddFree(uint32_t start, uint32_t size) {
  auto next = free_.lower_bound(start);
  if (next != free_.end() && start + size == next->first) {
    size += next->second;
    next = free_.erase(next);
  }
  // Here next is the first free block above the range, even after the erase, so its predecessor is
  // the only one that can end at start.
  if (next != free_.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == start) {
      start = prev->first;
      size += prev->second;
      free_.erase(prev);
    }
  }
  // Tested after both merges, so the top drops past the whole joined run at once.
  if (start + size == top_) {  // the top comes down instead
    top_ = start;
    return;
  }
  free_.emplace(start, size);
}

uint8_t Heap::Free(FarPtr block, uint16_t size) {
  const uint32_t bytes = Granules(size);
  if (bytes == 0) return 0;
  const uint32_t at = block.Linear();
  // Only the exact start of a block is accepted. After 8 of 24 bytes at 1000h are freed, the rest
  // is known by 1008h.
  auto it = used_.find(at);
  if (it == used_.end() || bytes > it->second) return kInvalidPointer;
  // A smaller size gives back the front of the block, as the Pascal heap
  // does; the rest stays handed out.
  const uint32_t rest = it->second - bytes;
  used_.erase(it);
  if (rest) used_.emplace(at + bytes, rest);
  AddFree(at, bytes);
  return 0;
}

uint8_t Heap::ReleaseTo(FarPtr position) {
  const uint32_t at = position.Linear();
  if (at < start_ || at > end_) return kInvalidPointer;
  used_.erase(used_.lower_bound(at), used_.end());
  if (!used_.empty()) {  // so is a block handed out across the mark
    auto last = std::prev(used_.end());
    if (last->first + last->second > at) last->second = at - last->first;
  }
  free_.erase(free_.lower_bound(at), free_.end());
  if (!free_.empty()) {  // a free block reaching over the mark is cut there
    auto last = std::prev(free_.end());
    if (last->first + last->second > at) last->second = at - last->first;
  }
  top_ = at;
  // A free block ending at the new top is absorbed: with 1000h to 1020h free, a release to 1010h
  // leaves the top at 1000h.
  if (!free_.empty()) {
    auto last = std::prev(free_.end());
    if (last->first + last->second == top_) {
      top_ = last->first;
      free_.erase(last);
    }
  }
  return 0;
}

uint32_t Heap::MaxAvail() const {
  uint32_t best = end_ - top_;
  for (const auto& [start, size] : free_) best = std::max(best, size);
  return best;
}

// The total may be split over several blocks, so one request of this size can still fail.
uint32_t Heap::MemAvail() const {
  uint32_t total = end_ - top_;
  for (const auto& [start, size] : free_) total += size;
  return total;
}

FarPtr Heap::Top() const { return Normalize(top_); }

// ---- The pc.h heap calls ----------------------------------------------------

FarPtr GetMem(uint16_t size) {
  FarPtr block;
  if (const uint8_t error = Machine::Current().heap().Allocate(size, block)) RunError(error);
  return block;
}

void FreeMem(FarPtr block, uint16_t size) {
  if (const uint8_t error = Machine::Current().heap().Free(block, size)) RunError(error);
}

uint32_t MaxAvail() { return Machine::Current().heap().MaxAvail(); }

uint32_t MemAvail() { return Machine::Current().heap().MemAvail(); }

void Mark(FarPtr& position) { position = Machine::Current().heap().Top(); }

void Release(FarPtr position) {
  if (const uint8_t error = Machine::Current().heap().ReleaseTo(position)) RunError(error);
}

}  // namespace pc
