// The Pascal run-time heap: blocks in 8-byte granules between a start and an
// end segment, handed out first fit from the lowest address, the heap top
// growing upward. The bookkeeping lives here, outside the arena, so nothing
// the program writes into its blocks can corrupt it.
#pragma once

#include <cstdint>
#include <map>

#include "pc/types.h"

namespace pc {

class Heap {
 public:
  static constexpr uint32_t kGranule = 8;
  Heap(uint16_t start_seg, uint16_t end_seg);

  // Results of the operations that can fail: 0 or the run-time error the
  // caller raises (203 out of memory, 204 invalid pointer operation).
  static constexpr uint8_t kOutOfMemory = 203;
  static constexpr uint8_t kInvalidPointer = 204;
  uint8_t Allocate(uint16_t size, FarPtr& block);
  uint8_t Free(FarPtr block, uint16_t size);
  uint8_t ReleaseTo(FarPtr position);

  uint32_t MaxAvail() const;
  uint32_t MemAvail() const;
  FarPtr Top() const;  // where Mark points

  static FarPtr Normalize(uint32_t linear) {
    return FarPtr{static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)};
  }

 private:
  static uint32_t Granules(uint16_t size) { return (uint32_t{size} + kGranule - 1) & ~(kGranule - 1); }
  void AddFree(uint32_t start, uint32_t size);

  uint32_t start_;
  uint32_t end_;
  uint32_t top_;
  std::map<uint32_t, uint32_t> free_;  // start -> size, no two adjacent
  std::map<uint32_t, uint32_t> used_;  // start -> size of blocks handed out
};

}  // namespace pc
