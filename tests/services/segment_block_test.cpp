/*
 * Checks the allocator that hands out memory as a bare segment, with the data at offset 0, against
 * the heap beneath it. A block costs 16 bytes more than was asked for, and the pointer and size
 * that describe it sit just below the data. The tests run inside a machine, read that bookkeeping
 * back and compare it with the heap's own counts, first on a 1 KiB heap and then at the 16-bit
 * size limit.
 */
#include "services/services.h"
#include "services/services_internal.h"
#include "pc/pc.h"
#include "tests/services/services_fixture.h"

namespace {

struct Bookkeeping {
  pc::FarPtr p;
  uint16_t size;
};

// The last six bytes of the paragraph below the data hold the block's pointer (0x0A to 0x0D) and
// its size (0x0E).
Bookkeeping Read(uint16_t seg) {
  const auto below = static_cast<uint16_t>(seg - 1);
  return {{pc::PeekW(below, 0x0C), pc::PeekW(below, 0x0A)}, pc::PeekW(below, 0x0E)};
}

// The data from S:0000 on lies inside the heap block it came from.
void ExpectInsideItsBlock(uint16_t seg, uint32_t usable) {
  const Bookkeeping b = Read(seg);
  EXPECT_EQ(b.p.seg + 1, seg);
  // From offset 8 the data starts only 8 bytes into the block, but bookkeeping that begins at 0x0A
  // still falls inside it.
  EXPECT_TRUE(b.p.ofs == 0 || b.p.ofs == 8) << b.p.ofs;
  EXPECT_LE(uint32_t{seg} * 16 + usable, b.p.Linear() + b.size);
}

class SegmentBlockTest : public ServicesTest {
 protected:
  SegmentBlockTest() {
    config_.heap_start = 0x1000;
    config_.heap_end = 0x1040;  // 1 KiB
  }
};

TEST_F(SegmentBlockTest, AllocByParagraphsTakesOneParagraphMore) {
  Run(test::Returns(), [] {
    for (const uint16_t paras : {uint16_t{0}, uint16_t{1}, uint16_t{5}}) {
      const uint32_t free_before = pc::MemAvail();
      const uint16_t seg = AllocSegmentBlock(paras);
      EXPECT_NE(seg, 0);
      // Five paragraphs take (5 + 1) * 16 = 96 bytes; none at all still takes 16.
      EXPECT_EQ(Read(seg).size, (paras + 1) * 16);
      EXPECT_EQ(free_before - pc::MemAvail(), (paras + 1) * 16u);
      ExpectInsideItsBlock(seg, paras * 16u);
    }
  });
}

// After an 8-byte block the heap hands out offset 8: the bookkeeping still
// lies inside the new block and the neighbour's bytes are untouched.
TEST_F(SegmentBlockTest, BlockAtOffsetEightKeepsItsNeighbourWhole) {
  Run(test::Returns(), [] {
    const pc::FarPtr neighbour = pc::GetMem(8);
    pc::FillMem(neighbour, 8, 0xAA);
    const uint16_t seg = AllocSegmentBlock(2);
    EXPECT_EQ(Read(seg).p.ofs, 8);
    ExpectInsideItsBlock(seg, 32);
    for (uint16_t i = 0; i < 8; ++i)
      EXPECT_EQ(pc::PeekB(neighbour.seg, static_cast<uint16_t>(neighbour.ofs + i)), 0xAA);
  });
}

TEST_F(SegmentBlockTest, TryAllocByBytes) {
  Run(test::Returns(), [] {
    uint16_t seg = 0;
    ASSERT_TRUE(TryAllocSegmentBlock(seg, 0));
    EXPECT_NE(seg, 0);
    EXPECT_EQ(Read(seg).size, 16);
    ASSERT_TRUE(TryAllocSegmentBlock(seg, 100));
    EXPECT_EQ(Read(seg).size, 116);
    ExpectInsideItsBlock(seg, 100);
  });
}

TEST_F(SegmentBlockTest, FreeGivesTheBlockBackForTheSameRequest) {
  Run(test::Returns(), [] {
    const uint32_t free_before = pc::MemAvail();
    const uint16_t a = AllocSegmentBlock(10);
    FreeSegmentBlock(a);
    EXPECT_EQ(pc::MemAvail(), free_before);
    EXPECT_EQ(AllocSegmentBlock(10), a);
    uint16_t b = 0;
    ASSERT_TRUE(TryAllocSegmentBlock(b, 300));
    FreeSegmentBlock(b);
    uint16_t c = 0;
    ASSERT_TRUE(TryAllocSegmentBlock(c, 300));
    EXPECT_EQ(c, b);
  });
}

// Only one block large enough counts, not free memory added up.
TEST_F(SegmentBlockTest, TryAllocFailsOnFragmentedMemory) {
  Run(test::Returns(), [] {
    const pc::FarPtr low = pc::GetMem(496);
    // Keeps the freed 496 bytes from joining the 1024 - 496 - 8 = 520 at the end.
    pc::GetMem(8);
    pc::FreeMem(low, 496);
    ASSERT_EQ(pc::MaxAvail(), 520u);
    uint16_t seg = 0x1234;
    // 505 + 16 = 521 is one byte too many for the largest piece, and the failure must leave seg
    // alone; 504 fits exactly.
    EXPECT_FALSE(TryAllocSegmentBlock(seg, 505));
    EXPECT_EQ(seg, 0x1234);
    EXPECT_GE(pc::MemAvail(), 505u + 16);
    EXPECT_TRUE(TryAllocSegmentBlock(seg, 504));
  });
}

TEST_F(SegmentBlockTest, AllocWithoutMemoryIsOutOfMemory) {
  // The extra paragraph makes this 65 * 16 = 1040 bytes, more than the whole heap of 1024.
  Run(test::RuntimeError(203), [] { AllocSegmentBlock(64); });
}

// Keeps the fixture's own heap settings, since 1 KiB could not hold these blocks.
class LargeSegmentBlockTest : public ServicesTest {};

// The largest requests fill a 16-bit size exactly; one more would wrap it
// round to a tiny block, which must never be handed out.
TEST_F(LargeSegmentBlockTest, SizesAtTheSixteenBitLimit) {
  Run(test::Returns(), [] {
    const uint16_t seg = AllocSegmentBlock(4094);
    EXPECT_EQ(Read(seg).size, 65520);
    ExpectInsideItsBlock(seg, 4094u * 16);
    uint16_t try_seg = 0;
    ASSERT_TRUE(TryAllocSegmentBlock(try_seg, 65519));
    EXPECT_EQ(Read(try_seg).size, 65535);
    const uint16_t unchanged = try_seg;
    // 65520 + 16 = 65536, which is 0 in 16 bits.
    EXPECT_FALSE(TryAllocSegmentBlock(try_seg, 65520));
    EXPECT_EQ(try_seg, unchanged);
  });
}

TEST_F(LargeSegmentBlockTest, ParagraphCountBeyondTheLimitIsOutOfMemory) {
  Run(test::RuntimeError(203), [] { AllocSegmentBlock(4095); });
}

}  // namespace
