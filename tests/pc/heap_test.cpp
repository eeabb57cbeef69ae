#include "pc/heap.h"

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/pc.h"
#include "tests/support/run_program.h"

namespace pc {
namespace {

constexpr uint32_t kBase = 0x10000;  // segment 1000h

FarPtr Get(Heap& heap, uint16_t size) {
  FarPtr block;
  EXPECT_EQ(heap.Allocate(size, block), 0);
  return block;
}

TEST(Heap, BlocksComeInGranulesAsNormalizedPointers) {
  Heap heap(0x1000, 0x3000);
  EXPECT_EQ(Get(heap, 1), (FarPtr{0x1000, 0}));
  EXPECT_EQ(Get(heap, 8), (FarPtr{0x1000, 8}));
  EXPECT_EQ(Get(heap, 9), (FarPtr{0x1001, 0}));  // 16 bytes
  EXPECT_EQ(Get(heap, 3), (FarPtr{0x1002, 0}));
  EXPECT_EQ(Get(heap, 65535), (FarPtr{0x1002, 8}));  // rounded to 65536
  EXPECT_EQ(heap.Top().Linear(), kBase + 40 + 65536);
  EXPECT_EQ(heap.MemAvail(), 0x20000u - 40 - 65536);
}

TEST(Heap, ZeroBytesGiveThePointerAtTheTopAndTakeNothing) {
  Heap heap(0x1000, 0x2000);
  Get(heap, 24);
  EXPECT_EQ(Get(heap, 0), (FarPtr{0x1001, 8}));
  EXPECT_EQ(heap.MemAvail(), 0x10000u - 24);
  EXPECT_EQ(heap.Free(FarPtr{0x1001, 8}, 0), 0);
}

TEST(Heap, FirstFitTakesTheLowestFreeBlockThatIsLargeEnough) {
  Heap heap(0x1000, 0x2000);
  const FarPtr a = Get(heap, 16);
  Get(heap, 8);
  const FarPtr c = Get(heap, 64);
  Get(heap, 8);
  ASSERT_EQ(heap.Free(a, 16), 0);
  ASSERT_EQ(heap.Free(c, 64), 0);
  EXPECT_EQ(Get(heap, 32), c);  // a is too small
  EXPECT_EQ(Get(heap, 8), a);
  EXPECT_EQ(Get(heap, 8), (FarPtr{0x1000, 8}));  // the rest of a
  EXPECT_EQ(Get(heap, 32).Linear(), c.Linear() + 32);  // the rest of c
}

TEST(Heap, MaxAvailIsTheLargestSingleBlockMemAvailTheSum) {
  Heap heap(0x1000, 0x1100);  // 4096 bytes
  FarPtr blocks[6];
  for (FarPtr& b : blocks) b = Get(heap, 600);
  // Free every other block: three holes of 600, the top keeps 4096 - 3600.
  for (int i = 0; i < 6; i += 2) ASSERT_EQ(heap.Free(blocks[i], 600), 0);
  EXPECT_EQ(heap.MaxAvail(), 600u);
  EXPECT_EQ(heap.MemAvail(), 3 * 600u + 496u);
  // Freeing a neighbour merges two holes into one.
  ASSERT_EQ(heap.Free(blocks[1], 600), 0);
  EXPECT_EQ(heap.MaxAvail(), 1800u);
  // Freeing the last block brings the top down over the hole below it.
  ASSERT_EQ(heap.Free(blocks[5], 600), 0);
  EXPECT_EQ(heap.Top(), blocks[4]);
  EXPECT_EQ(heap.MaxAvail(), 1800u);
  EXPECT_EQ(heap.MemAvail(), 1800u + 4096u - 4 * 600u);
  ASSERT_EQ(heap.Free(blocks[3], 600), 0);
  EXPECT_EQ(heap.Top(), blocks[0]);
  EXPECT_EQ(heap.MaxAvail(), 4096u);
}

TEST(Heap, ReleaseReturnsToTheMarkAndDropsFreeBlocksAboveIt) {
  Heap heap(0x1000, 0x1100);
  const FarPtr low = Get(heap, 100);
  const FarPtr low_gap = Get(heap, 100);
  Get(heap, 8);
  ASSERT_EQ(heap.Free(low_gap, 100), 0);  // a free block below the mark stays
  const FarPtr mark = heap.Top();
  Get(heap, 500);
  const FarPtr second = Get(heap, 500);
  Get(heap, 200);  // too big for the hole below the mark
  ASSERT_EQ(heap.Free(second, 500), 0);  // a hole above the mark, apart from it
  ASSERT_EQ(heap.ReleaseTo(mark), 0);
  EXPECT_EQ(heap.Top(), mark);
  EXPECT_EQ(heap.MemAvail(), 4096u - 104 - 104 - 8 + 104);
  EXPECT_EQ(Get(heap, 500), mark);  // not in the dropped hole above the mark
  EXPECT_EQ(Get(heap, 100), low_gap);
  // Blocks above the mark are gone: freeing one is an invalid pointer.
  EXPECT_EQ(heap.Free(second, 500), Heap::kInvalidPointer);
  EXPECT_EQ(heap.Free(low, 100), 0);
}

// A free block that ends at the mark is no hole once the heap is back
// there: the top comes down to its start.
TEST(Heap, ReleaseToJustAboveAFreeBlockTakesTheTopDownOverIt) {
  Heap heap(0x1000, 0x1100);
  Get(heap, 100);
  const FarPtr below = Get(heap, 100);
  const FarPtr mark = heap.Top();
  Get(heap, 100);
  ASSERT_EQ(heap.Free(below, 100), 0);
  ASSERT_EQ(heap.ReleaseTo(mark), 0);
  EXPECT_EQ(heap.Top(), below);
  EXPECT_EQ(heap.MemAvail(), 4096u - 104);
  EXPECT_EQ(heap.MaxAvail(), 4096u - 104);
}

TEST(Heap, FreeingWhatWasNotHandedOutIsInvalid) {
  Heap heap(0x1000, 0x2000);
  const FarPtr a = Get(heap, 32);
  Get(heap, 8);
  EXPECT_EQ(heap.Free(FarPtr{0x1000, 8}, 8), Heap::kInvalidPointer);  // inside a block
  EXPECT_EQ(heap.Free(FarPtr{0x1800, 0}, 8), Heap::kInvalidPointer);  // never handed out
  EXPECT_EQ(heap.Free(a, 40), Heap::kInvalidPointer);                 // beyond the block
  EXPECT_EQ(heap.Free(a, 16), 0);  // the front of it
  EXPECT_EQ(heap.Free(a, 16), Heap::kInvalidPointer);  // twice
  EXPECT_EQ(heap.Free(FarPtr{0x1001, 0}, 16), 0);      // and the rest
  EXPECT_EQ(heap.ReleaseTo(FarPtr{0x0FFF, 0}), Heap::kInvalidPointer);
}

TEST(Heap, RequestsBeyondTheFreeMemoryFail) {
  Heap heap(0x1000, 0x1010);  // 256 bytes
  FarPtr block;
  EXPECT_EQ(heap.Allocate(257, block), Heap::kOutOfMemory);
  EXPECT_EQ(heap.Allocate(256, block), 0);
  EXPECT_EQ(heap.Allocate(1, block), Heap::kOutOfMemory);
}

TEST(HeapCalls, ErrorsEndTheProgramWithTheirRunTimeError) {
  MachineConfig config;
  config.heap_start = 0x1000;
  config.heap_end = 0x1100;
  {
    Machine m(config);
    test::RunProgram(m, test::RuntimeError(203), [] { GetMem(4000); GetMem(100); });
  }
  {
    Machine m(config);
    test::RunProgram(m, test::RuntimeError(204), [] { FreeMem(GetMem(16), 24); });
  }
  {
    Machine m(config);
    test::RunProgram(m, test::Returns(), [] {
      FarPtr mark;
      Mark(mark);
      GetMem(4000);
      Release(mark);
      EXPECT_EQ(MaxAvail(), 4096u);
      EXPECT_EQ(MemAvail(), 4096u);
    });
  }
}

TEST(HeapCalls, DefaultExtentIsFromSegment1000hToA000h) {
  Machine m;
  test::RunProgram(m, test::Returns(), [] {
    EXPECT_EQ(GetMem(10), (FarPtr{0x1000, 0}));
    EXPECT_EQ(MemAvail(), 0x90000u - 16);
  });
}

}  // namespace
}  // namespace pc
