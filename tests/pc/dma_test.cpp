/*
 * Tests the emulated DMA controller through its I/O ports and pulls bytes out with Transfer, as a
 * device on the channel would. Addresses and counts are 16 bits wide but pass through 8-bit ports,
 * low byte first, with a flip-flop choosing the half. The page register supplies the address bits
 * above those 16. Most transfer tests set up channel 1 with ProgramChannel1 and then check the
 * bytes, the mask and the registers.
 */
#include "pc/dma.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pc {
namespace {

class DmaTest : public testing::Test {
 protected:
  // Channel 1 set up the way the sound output does it.
  void ProgramChannel1(uint8_t mode, uint8_t page, uint16_t address, uint16_t count) {
    const auto lo = [](uint16_t w) { return static_cast<uint8_t>(w & 0xFF); };
    const auto hi = [](uint16_t w) { return static_cast<uint8_t>(w >> 8); };
    // The channel is masked while its registers are half written, and unmasked by the last write.
    // Clearing the flip-flop comes before the address and count, or their bytes could land in the
    // wrong halves.
    dma.Write(0x0A, 0x05);
    dma.Write(0x0C, 0x00);
    dma.Write(0x0B, mode);
    dma.Write(0x02, lo(address));
    dma.Write(0x02, hi(address));
    dma.Write(0x83, page);
    dma.Write(0x03, lo(count));
    dma.Write(0x03, hi(count));
    dma.Write(0x0A, 0x01);
  }
  // Stops at the first refused transfer, so a result shorter than n shows where the channel
  // stopped.
  std::vector<uint8_t> TransferAll(int n) {
    std::vector<uint8_t> bytes;
    uint8_t b = 0;
    for (int i = 0; i < n && dma.Transfer(1, b); ++i) bytes.push_back(b);
    return bytes;
  }

  // Must stay declared before dma, which is constructed from a reference to it.
  std::unique_ptr<Memory> memory = std::make_unique<Memory>();
  Dma dma{*memory};
};

TEST_F(DmaTest, FlipFlopOrdersLowThenHighAndClears) {
  dma.Write(0x0C, 0);
  dma.Write(0x02, 0x34);
  dma.Write(0x02, 0x12);
  EXPECT_EQ(dma.address(1) & 0xFFFF, 0x1234u);
  dma.Write(0x02, 0x78);  // low byte; the pointer now expects the high one
  dma.Write(0x0C, 0);     // cleared: the next byte is a low byte again
  dma.Write(0x02, 0x56);
  dma.Write(0x02, 0xAB);
  EXPECT_EQ(dma.address(1) & 0xFFFF, 0xAB56u);
  // Reads go through the same pointer.
  dma.Write(0x0C, 0);
  EXPECT_EQ(dma.Read(0x02), 0x56);
  EXPECT_EQ(dma.Read(0x02), 0xAB);
}

TEST_F(DmaTest, PageRegistersOfEachChannel) {
  const uint8_t ports[4] = {0x87, 0x83, 0x81, 0x82};
  // Indexed by channel; the page ports do not follow channel order.
  for (int ch = 0; ch < 4; ++ch) {
    dma.Write(ports[ch], static_cast<uint8_t>(ch + 4));
    dma.Write(static_cast<uint16_t>(ch * 2), 0x10);
    dma.Write(static_cast<uint16_t>(ch * 2), 0x20);
  }
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_EQ(dma.page(ch), ch + 4);
    // Channel 2, for example, has page 6 and address 0x2010, which make 0x62010.
    EXPECT_EQ(dma.address(ch), (uint32_t(ch + 4) << 16) | 0x2010u);
    EXPECT_EQ(dma.Read(ports[ch]), ch + 4);
  }
}

TEST_F(DmaTest, AutoInitialiseReloadsAtTerminalCount) {
  for (int i = 0; i < 4; ++i) memory->At(0x31000 + i) = static_cast<uint8_t>(0xA0 + i);
  // Bit 4 of the mode selects auto-initialise; 0x49 is the same mode without it. The count
  // register holds one less than the number of bytes.
  ProgramChannel1(0x59, 0x03, 0x1000, 3);  // four bytes
  EXPECT_FALSE(dma.masked(1));
  EXPECT_EQ(dma.mode(1), 0x59);
  EXPECT_EQ(TransferAll(4), (std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(dma.address(1), 0x31000u);
  EXPECT_EQ(dma.count(1), 3);
  // The low four bits have one terminal count flag per channel, and channel 1 is bit 1.
  EXPECT_EQ(dma.Read(0x08) & 0x0F, 0x02);
  EXPECT_EQ(dma.Read(0x08) & 0x0F, 0x00);  // the read cleared it
  EXPECT_EQ(TransferAll(5), (std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA3, 0xA0}));
}

TEST_F(DmaTest, SingleModeMasksItselfAfterCountPlusOneBytes) {
  ProgramChannel1(0x49, 0x00, 0x0000, 2);
  EXPECT_EQ(TransferAll(10).size(), 3u);
  EXPECT_TRUE(dma.masked(1));
  // The count runs 2, 1, 0 and then below zero to 0xFFFF, which is terminal count.
  EXPECT_EQ(dma.count(1), 0xFFFF);
  uint8_t b = 0;
  EXPECT_FALSE(dma.Transfer(1, b));
}

TEST_F(DmaTest, AddressWrapsWithinItsPage) {
  memory->At(0x2FFFF) = 0x11;
  memory->At(0x20000) = 0x22;
  memory->At(0x30000) = 0x33;
  // The address after 0x2FFFF is 0x20000: the page register takes no carry.
  ProgramChannel1(0x49, 0x02, 0xFFFF, 1);
  EXPECT_EQ(TransferAll(2), (std::vector<uint8_t>{0x11, 0x22}));
}

TEST_F(DmaTest, MasksGateTransfers) {
  ProgramChannel1(0x59, 0x00, 0x0000, 100);
  uint8_t b = 0;
  dma.Write(0x0A, 0x05);
  EXPECT_FALSE(dma.Transfer(1, b));
  // This port takes one mask bit per channel, and 0x0D is 1101 in binary.
  dma.Write(0x0F, 0x0D);  // all but channel 1 masked
  EXPECT_TRUE(dma.Transfer(1, b));
  dma.Write(0x0D, 0);  // master clear masks everything
  EXPECT_FALSE(dma.Transfer(1, b));
  // Lifting the masks is enough to go on: the master clear left channel 1's mode, address and
  // count usable.
  dma.Write(0x0E, 0);
  EXPECT_TRUE(dma.Transfer(1, b));
}

}  // namespace
}  // namespace pc
