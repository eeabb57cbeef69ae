#include "pc/keyboard_controller.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

class KeyboardControllerTest : public testing::Test {
 protected:
  // What the program's handler does for each byte: read 60h, pulse 61h bit 7.
  uint8_t TakeAndAcknowledge(Time at) {
    kbc.Advance(at);
    const uint8_t byte = kbc.Read(0x00);
    const uint8_t control = kbc.Read(0x01);
    kbc.Write(0x01, control | 0x80);
    kbc.Write(0x01, control & 0x7F);
    return byte;
  }

  int irqs = 0;
  KeyboardController kbc{[this] { ++irqs; }};
};

TEST_F(KeyboardControllerTest, FirstByteArrivesAtOnceOnAnIdleLine) {
  kbc.Advance(5 * kMillisecond);
  EXPECT_EQ(kbc.Read(0x04) & 1, 0);
  kbc.PushByte(0x1E);
  EXPECT_EQ(kbc.NextEvent(), 5 * kMillisecond);
  kbc.Advance(5 * kMillisecond);
  EXPECT_EQ(irqs, 1);
  EXPECT_EQ(kbc.Read(0x04) & 1, 1);
  EXPECT_EQ(kbc.Read(0x00), 0x1E);
  EXPECT_EQ(kbc.Read(0x00), 0x1E);  // reading does not consume
}

TEST_F(KeyboardControllerTest, BytesArriveInOrderOnePerAcknowledgeSpacedByAByteTime) {
  for (uint8_t b : std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0xC8}) kbc.PushByte(b);
  kbc.Advance(0);
  EXPECT_EQ(irqs, 1);

  // Without an acknowledge nothing more arrives, however long we wait.
  kbc.Advance(50 * kMillisecond);
  EXPECT_EQ(irqs, 1);
  EXPECT_EQ(kbc.NextEvent(), kNever);

  std::vector<uint8_t> got{TakeAndAcknowledge(50 * kMillisecond)};
  // Acknowledged long after the byte time: the next one is there at once.
  EXPECT_EQ(irqs, 2);

  // Acknowledged quickly: the next one waits for its byte time.
  got.push_back(TakeAndAcknowledge(50 * kMillisecond + 100 * kMicrosecond));
  EXPECT_EQ(kbc.Read(0x04) & 1, 0);
  EXPECT_EQ(kbc.NextEvent(), 50 * kMillisecond + KeyboardController::kByteTime);
  const Time third = kbc.NextEvent();
  kbc.Advance(third - 1);
  EXPECT_EQ(irqs, 2);
  got.push_back(TakeAndAcknowledge(third));
  EXPECT_EQ(irqs, 3);
  EXPECT_EQ(kbc.NextEvent(), third + KeyboardController::kByteTime);
  got.push_back(TakeAndAcknowledge(60 * kMillisecond));
  EXPECT_EQ(got, (std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0xC8}));
  EXPECT_EQ(irqs, 4);
  EXPECT_EQ(kbc.NextEvent(), kNever);
}

TEST_F(KeyboardControllerTest, OnlyTheFallingEdgeOfBit7Acknowledges) {
  kbc.PushByte(0x10);
  kbc.PushByte(0x90);
  kbc.Advance(0);
  kbc.Write(0x01, 0x03);  // clear without having been set: no edge
  kbc.Advance(10 * kMillisecond);
  EXPECT_EQ(irqs, 1);
  kbc.Write(0x01, 0x83);  // set, not yet cleared
  kbc.Advance(10 * kMillisecond);
  EXPECT_EQ(irqs, 1);
  kbc.Write(0x01, 0x03);
  EXPECT_EQ(irqs, 2);
  EXPECT_EQ(kbc.Read(0x01), 0x03);  // the other bits read back
  EXPECT_EQ(kbc.Read(0x00), 0x90);
}

TEST_F(KeyboardControllerTest, SpacingCountsFromTheTrueArrivalAfterALongIdle) {
  kbc.Advance(1 * kMillisecond);  // the last time anything touched the controller
  kbc.PushByte(0xE0);             // pushed much later, at 5 s of machine time
  kbc.PushByte(0x1C);
  EXPECT_LE(kbc.NextEvent(), 5 * kSecond);
  kbc.Advance(5 * kSecond);
  EXPECT_EQ(irqs, 1);
  TakeAndAcknowledge(5 * kSecond + 100 * kMicrosecond);
  EXPECT_EQ(irqs, 1);
  EXPECT_EQ(kbc.NextEvent(), 5 * kSecond + KeyboardController::kByteTime);
}

}  // namespace
}  // namespace pc
