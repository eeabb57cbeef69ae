#include "pc/machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/memory.h"
#include "pc/pc.h"
#include "pc/vga.h"
#include "tests/support/run_program.h"

namespace pc {
namespace {

class Recorder : public FrontEnd {
 public:
  void OnFrame(const DisplayFrame& frame, Time now) override {
    kinds.push_back(frame.kind);
    generations.push_back(frame.generation);
    frame_times.push_back(now);
  }
  void OnSamples(const uint8_t* data, size_t count, uint32_t rate, Time now) override {
    samples.insert(samples.end(), data, data + count);
    last_rate = rate;
    ++sample_calls;
    (void)now;
  }
  void OnSync(Time now) override { syncs.push_back(now); }

  std::vector<DisplayFrame::Kind> kinds;
  std::vector<uint64_t> generations;
  std::vector<Time> frame_times;
  std::vector<uint8_t> samples;
  uint32_t last_rate = 0;
  int sample_calls = 0;
  std::vector<Time> syncs;
};

TEST(Machine, PortsReachTheirDevicesAndOthersReadFF) {
  MachineConfig config;
  config.sound_card = false;
  Machine m(config);
  struct Case {
    uint16_t port;
    uint8_t value;
  };
  const Case cases[] = {
      {0x21, 0xB8},   // the PIC's mask as the BIOS left it
      {0x83, 0x00},   // DMA page register
      {0x201, 0xFF},  // game port, no stick
      {0x22A, 0xFF},  // no card
      {0x300, 0xFF},
      {0x378, 0xFF},
  };
  for (const Case& c : cases) EXPECT_EQ(InPort(c.port), c.value) << std::hex << c.port;
  OutPort(0x83, 0x5A);
  EXPECT_EQ(InPort(0x83), 0x5A);
  OutPortW(0x20, 0xF70B);  // OCW3 read ISR; then the mask
  EXPECT_EQ(InPort(0x21), 0xF7);
  EXPECT_EQ(m.sound_blaster(), nullptr);
}

TEST(Machine, EachPortAccessCostsOneMicrosecondAndDelayItsMilliseconds) {
  Machine m;
  for (int i = 0; i < 1500; ++i) InPort(0x3DA);
  EXPECT_EQ(m.Now(), 1500 * kMicrosecond);
  Delay(7);
  EXPECT_EQ(m.Now(), 8500 * kMicrosecond);
}

TEST(Machine, TheFrontEndIsSyncedAtEveryWholeMillisecond) {
  Machine m;
  Recorder front_end;
  m.SetFrontEnd(&front_end);
  for (int i = 0; i < 2500; ++i) InPort(0x80);  // busy loops count too
  Delay(3);
  ASSERT_EQ(front_end.syncs.size(), 5u);
  for (size_t i = 0; i < front_end.syncs.size(); ++i) {
    EXPECT_EQ(front_end.syncs[i], static_cast<Time>(i + 1) * kMillisecond);
  }
}

// The front ends hold a quick release back by one tick of the timer as
// the program has set it.
TEST(Machine, TimerPeriodFollowsTheProgrammedDivisor) {
  Machine m;
  EXPECT_EQ(TimerPeriod(m), 54'925'401);  // the BIOS's 65536
  OutPort(0x43, 0x36);
  OutPort(0x40, 0x4F);  // 22095: the 54 Hz of the program
  OutPort(0x40, 0x56);
  EXPECT_EQ(TimerPeriod(m), 18'517'711);
}

TEST(Machine, FramesComeAtRetraceAndTheirGenerationTracksChanges) {
  Machine m;
  Recorder front_end;
  m.SetFrontEnd(&front_end);
  Delay(100);
  ASSERT_GE(front_end.kinds.size(), 6u);
  EXPECT_EQ(front_end.kinds.back(), DisplayFrame::Kind::kText);
  const uint64_t quiet = CurrentFrame(m).generation;
  EXPECT_EQ(front_end.generations.back(), quiet);  // nothing changed since
  Write("x");
  const uint64_t after_text = CurrentFrame(m).generation;
  EXPECT_NE(after_text, quiet);
  PokeB(0x2000, 0, 1);  // not on the screen
  EXPECT_EQ(CurrentFrame(m).generation, after_text);

  Registers r;
  r.ax = 0x0013;
  Int10(r);
  const DisplayFrame graphics = CurrentFrame(m);
  EXPECT_EQ(graphics.kind, DisplayFrame::Kind::kGraphics);
  EXPECT_NE(graphics.generation, after_text);
  VideoWindow()[5] = 42;
  const DisplayFrame drawn = CurrentFrame(m);
  EXPECT_EQ(drawn.pixels[5], 42);
  EXPECT_EQ(drawn.dac, m.vga().dac());
  EXPECT_NE(drawn.generation, graphics.generation);

  const size_t before = front_end.kinds.size();
  Delay(1000);
  // 70.086 Hz in mode 13h.
  EXPECT_NEAR(static_cast<double>(front_end.kinds.size() - before), 70.0, 1.0);
  EXPECT_EQ(front_end.kinds.back(), DisplayFrame::Kind::kGraphics);
}

Time mouse_handled_at;
void MouseHandlerForTest(const Registers&) { mouse_handled_at = Machine::Current().Now(); }

// Input given between two looks of the machine at its devices (here from
// the program itself, long before the next device event) is seen at the very
// next bus cycle, not at the next event or millisecond.
TEST(Machine, InputFromTheFaceIsSeenAtTheNextBusCycle) {
  Machine m;
  Registers r;
  r.ax = 0x0000;
  Int33(r);
  r.ax = 0x000C;
  r.cx = 0x0001;  // motion
  r.far_proc = MouseHandlerForTest;
  Int33(r);
  mouse_handled_at = -1;
  test::RunProgram(m, test::Returns(), [] {
    Machine& machine = Machine::Current();
    InPort(0x80);
    PushKeyByte(machine, 0x1C);
    InPort(0x80);  // the byte arrives, and the BIOS's handler takes it
    Registers key;
    key.ax = 0x0100;
    Int16(key);
    EXPECT_FALSE(key.zero_flag);
    EXPECT_EQ(key.ax, 0x1C0D);
    const Time moved = machine.Now();
    MoveMouse(machine, 10, 20);
    InPort(0x80);
    EXPECT_EQ(mouse_handled_at, moved + kMicrosecond);
  });
}

// The card's interrupt handler: count, acknowledge the DSP and the PIC.
int sb_interrupts;
void SbHandler() {
  ++sb_interrupts;
  InPort(0x24E);
  OutPort(0x20, 0x20);
}

void DspWrite(uint8_t value) {
  while (InPort(0x24C) & 0x80) {
  }
  OutPort(0x24C, value);
}

TEST(Machine, TheCardPlaysFromTheArenaRaisesItsLineAndHandsOverItsSamples) {
  MachineConfig config;
  config.sb_port = 0x240;
  config.sb_irq = 5;
  Machine m(config);
  Recorder front_end;
  m.SetFrontEnd(&front_end);
  sb_interrupts = 0;
  std::vector<uint8_t> block(160);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 3);
  CopyToArena(block.data(), FarPtr{0x2000, 0}, 160);
  test::RunProgram(m, test::Returns(), [] {
    OutPort(0x246, 1);
    for (int i = 0; i < 3; ++i) InPort(0x24C);  // the line high for 3 us
    OutPort(0x246, 0);
    while (InPort(0x24A) != 0xAA) {
    }
    DspWrite(0xD1);
    DspWrite(0x40);
    DspWrite(0x83);  // 8000 Hz
    SetIntVec(0x0D, SbHandler);
    OutPort(0x21, InPort(0x21) & 0xDF);
    OutPort(0x0A, 0x05);
    OutPort(0x0C, 0x00);
    OutPort(0x0B, 0x49);  // single, increment, read, channel 1
    OutPort(0x02, 0x00);
    OutPort(0x02, 0x00);
    OutPort(0x83, 0x02);
    OutPort(0x03, 159);
    OutPort(0x03, 0);
    OutPort(0x0A, 0x01);
    DspWrite(0x14);
    DspWrite(159);
    DspWrite(0);
    Delay(100);
  });
  EXPECT_EQ(sb_interrupts, 1);
  EXPECT_EQ(front_end.samples, block);
  EXPECT_EQ(front_end.last_rate, 8000u);
  EXPECT_GT(front_end.sample_calls, 10);  // handed over as they play, not per block
}

std::vector<uint8_t> Bytes(FarPtr at, uint16_t count) {
  std::vector<uint8_t> out(count);
  CopyFromArena(at, out.data(), count);
  return out;
}

TEST(Memory, RunsWrapWithinTheirSegmentAndStayInTheArena) {
  Machine m;
  PokeW(0x1000, 0xFFFF, 0x1234);  // the high byte wraps to offset 0
  EXPECT_EQ(PeekB(0x1000, 0xFFFF), 0x34);
  EXPECT_EQ(PeekB(0x1000, 0x0000), 0x12);
  EXPECT_EQ(PeekW(0x1000, 0xFFFF), 0x1234);
  PokeB(0xFFFF, 0xFFFF, 7);  // the highest byte there is
  EXPECT_EQ(m.memory().At(0x10FFEF), 7);

  FillMem(FarPtr{0x2000, 0xFFFE}, 4, 0xAA);
  EXPECT_EQ(Bytes(FarPtr{0x2000, 0xFFFE}, 4), std::vector<uint8_t>(4, 0xAA));
  EXPECT_EQ(PeekB(0x2000, 0x0002), 0);
  EXPECT_EQ(PeekB(0x3000, 0x0000), 0);  // not the linear bytes after 2000:FFFF

  const std::vector<uint8_t> ramp = {1, 2, 3, 4, 5, 6};
  CopyToArena(ramp.data(), FarPtr{0x4000, 0}, 6);
  MoveBytes(FarPtr{0x4000, 0}, FarPtr{0x4000, 2}, 4);  // overlapping upward
  EXPECT_EQ(Bytes(FarPtr{0x4000, 0}, 6), (std::vector<uint8_t>{1, 2, 1, 2, 3, 4}));
  MoveBytes(FarPtr{0x4000, 2}, FarPtr{0x4000, 0}, 4);  // and downward
  EXPECT_EQ(Bytes(FarPtr{0x4000, 0}, 6), (std::vector<uint8_t>{1, 2, 3, 4, 3, 4}));
  // Source and destination wrapping at different points and overlapping.
  CopyToArena(ramp.data(), FarPtr{0x5000, 0xFFFD}, 6);
  MoveBytes(FarPtr{0x5000, 0xFFFD}, FarPtr{0x5000, 0xFFFF}, 6);
  EXPECT_EQ(Bytes(FarPtr{0x5000, 0xFFFF}, 6), ramp);
}

TEST(Machine, BuildingAMachineMakesItCurrent) {
  auto first = std::make_unique<Machine>();
  EXPECT_EQ(&Machine::Current(), first.get());
  first.reset();
  Machine second;
  EXPECT_EQ(&Machine::Current(), &second);
}

}  // namespace
}  // namespace pc
