#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/pc.h"
#include "pc/pic.h"
#include "tests/support/run_program.h"

namespace pc {
namespace {

constexpr uint16_t kPicCommand = 0x20, kPicData = 0x21;
constexpr uint8_t kEoi = 0x20;

TEST(Pic, FixedPriorityMaskAndInService) {
  Pic pic;
  EXPECT_EQ(pic.imr(), 0xB8);
  pic.Raise(6);
  pic.Raise(1);
  pic.Raise(3);  // masked at start
  EXPECT_EQ(pic.irr(), 0x4A);
  EXPECT_EQ(pic.Pending(), 1);
  EXPECT_EQ(pic.Acknowledge(), 0x09);
  EXPECT_EQ(pic.isr(), 0x02);
  EXPECT_EQ(pic.Pending(), -1);  // 6 waits for the EOI of 1
  pic.Raise(0);
  EXPECT_EQ(pic.Pending(), 0);   // a higher line gets through
  EXPECT_EQ(pic.Acknowledge(), 0x08);
  pic.Write(0, kEoi);            // non-specific: the highest in service, 0
  EXPECT_EQ(pic.isr(), 0x02);
  pic.Write(0, kEoi);
  EXPECT_EQ(pic.isr(), 0x00);
  EXPECT_EQ(pic.Pending(), 6);
  pic.Write(1, 0xFF);
  EXPECT_EQ(pic.Pending(), -1);
  pic.Write(1, 0xF7);            // unmask 3 only: it is the highest request now
  EXPECT_EQ(pic.Pending(), 3);
  EXPECT_EQ(pic.Read(1), 0xF7);
}

TEST(Pic, Ocw3SelectsWhichRegisterReadsBackAndSpecificEoi) {
  Pic pic;
  pic.Raise(0);
  pic.Raise(2);
  pic.Acknowledge();
  pic.Acknowledge();  // 0 is in service; 2 cannot be acknowledged yet
  EXPECT_EQ(pic.isr(), 0x01);
  EXPECT_EQ(pic.Read(0), 0x04);  // IRR after reset
  pic.Write(0, 0x0B);            // read ISR
  EXPECT_EQ(pic.Read(0), 0x01);
  pic.Write(0, 0x0A);            // read IRR
  EXPECT_EQ(pic.Read(0), 0x04);
  pic.Write(0, 0x60);            // specific EOI of level 0
  EXPECT_EQ(pic.isr(), 0x00);
}

TEST(Pic, InitialisationSequenceSetsTheVectorBase) {
  Pic pic;
  pic.Write(0, 0x11);  // ICW1: edge, cascade, ICW4 follows
  EXPECT_EQ(pic.imr(), 0x00);
  pic.Write(1, 0x08);  // ICW2
  pic.Write(1, 0x04);  // ICW3
  pic.Write(1, 0x01);  // ICW4: 8086 mode
  pic.Write(1, 0xFE);  // now OCW1
  EXPECT_EQ(pic.imr(), 0xFE);
  pic.Raise(0);
  EXPECT_EQ(pic.Acknowledge(), 0x08);
}

TEST(Pic, AutoEoiLeavesNothingInService) {
  Pic pic;
  pic.Write(0, 0x11);
  pic.Write(1, 0x08);
  pic.Write(1, 0x04);
  pic.Write(1, 0x03);  // ICW4: 8086 mode, automatic EOI
  pic.Write(1, 0x00);
  pic.Raise(0);
  pic.Raise(1);
  EXPECT_EQ(pic.Acknowledge(), 0x08);
  EXPECT_EQ(pic.isr(), 0x00);
  EXPECT_EQ(pic.Acknowledge(), 0x09);  // no EOI needed before the next
}

// Shared with the handlers below.
std::string trace;
bool flag_in_handler;
uint8_t isr_in_handler;
int count;

void Irq5Handler() {
  trace += '5';
  flag_in_handler = InterruptsEnabled();
  isr_in_handler = Machine::Current().pic().isr();
  OutPort(kPicCommand, kEoi);
}

// IRQ 3 enables interrupts before its EOI: the lower IRQ 5 still waits for
// that EOI and then comes at once, nested inside this handler.
void Irq3Handler() {
  trace += '3';
  EnableInterrupts();
  trace += '[';
  OutPort(kPicCommand, kEoi);  // 5 gets through right after this
  trace += ']';
}

void Unmask(uint8_t irq) {
  OutPort(kPicData, static_cast<uint8_t>(InPort(kPicData) & ~(1u << irq)));
}

TEST(Delivery, HandlerRunsWithTheFlagClearAndInServiceSet) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Returns(), [] {
    SetIntVec(0x0D, Irq5Handler);
    Unmask(5);
    Machine::Current().pic().Raise(5);
    InPort(0x80);  // a boundary
    EXPECT_TRUE(InterruptsEnabled());
  });
  EXPECT_EQ(trace, "5");
  EXPECT_FALSE(flag_in_handler);
  EXPECT_EQ(isr_in_handler, 0x20);
  EXPECT_EQ(m.pic().isr(), 0);
}

TEST(Delivery, ALowerLineWaitsForTheEndOfInterruptOfAHigherOne) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Returns(), [] {
    SetIntVec(0x0B, Irq3Handler);
    SetIntVec(0x0D, Irq5Handler);
    DisableInterrupts();
    Unmask(3);
    Unmask(5);
    Machine::Current().pic().Raise(5);
    Machine::Current().pic().Raise(3);
    InPort(0x80);  // no delivery with the flag clear
    trace += '-';
    EnableInterrupts();
  });
  EXPECT_EQ(trace, "-3[5]");
}

TEST(Delivery, MaskedLinesWaitUntilUnmasked) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Returns(), [] {
    SetIntVec(0x0D, Irq5Handler);
    Machine::Current().pic().Raise(5);  // masked at start
    Delay(5);
    trace += '-';
    Unmask(5);
  });
  EXPECT_EQ(trace, "-5");
}

void HaltingHandler() {
  trace += 'H';
  Halt(3);
}

void CountingHandler() {
  ++count;
  OutPort(kPicCommand, kEoi);
}

void ExitAfterHaltInHandler() {
  // The handler's state is left as it was: flag clear, its line in service.
  flag_in_handler = InterruptsEnabled();
  isr_in_handler = Machine::Current().pic().isr();
  // Delivery still works once the exit code acknowledges and enables.
  OutPort(kPicCommand, kEoi);
  SetIntVec(0x0D, CountingHandler);
  Machine::Current().pic().Raise(5);
  EnableInterrupts();
  trace += 'X';
}

TEST(Delivery, HaltInsideAHandlerUnwindsThroughDelayAndRunsTheChain) {
  Machine m;
  trace.clear();
  count = 0;
  test::RunProgram(m, test::Halts(3), [] {
    ExitProc = ExitAfterHaltInHandler;
    SetIntVec(0x0D, HaltingHandler);
    Unmask(5);
    Machine::Current().pic().Raise(5);
    DisableInterrupts();
    EnableInterrupts();
    trace += 'N';  // not reached
  });
  EXPECT_EQ(trace, "HX");
  EXPECT_FALSE(flag_in_handler);
  EXPECT_EQ(isr_in_handler, 0x20);
  EXPECT_EQ(count, 1);
}

void HaltingTimer() { Halt(4); }

TEST(Delivery, HaltFromATimerTickDuringDelay) {
  Machine m;
  test::RunProgram(m, test::Halts(4), [] {
    SetIntVec(0x08, HaltingTimer);
    Delay(1000);
    Halt(1);
  });
  EXPECT_LT(m.Now(), 60 * kMillisecond);  // the first tick, at 54.9 ms
}

int16_t mouse_x, mouse_y;
void MouseEvent(const Registers& r) {
  mouse_x = static_cast<int16_t>(r.cx);
  mouse_y = static_cast<int16_t>(r.dx);
  flag_in_handler = InterruptsEnabled();
}

TEST(Delivery, MouseEventsReachTheHandlerAtABoundaryWithTheFlagClear) {
  Machine m;
  mouse_x = mouse_y = -1;
  test::RunProgram(m, test::Returns(), [] {
    Registers r;
    Int33(r);
    r = Registers{};
    r.ax = 0x0C;
    r.cx = 0x01;
    r.far_proc = MouseEvent;
    Int33(r);
    Machine::Current().mouse().Move(30, 40);
    DisableInterrupts();
    InPort(0x80);
    EXPECT_EQ(mouse_x, -1);  // not while the flag is clear
    EnableInterrupts();
  });
  EXPECT_EQ(mouse_x, 30);
  EXPECT_EQ(mouse_y, 40);
  EXPECT_FALSE(flag_in_handler);
}

void ExitThatTouchesPorts() {
  InPort(0x80);
  Delay(10);
  trace += 'E';
}

TEST(Delivery, CloseRequestHaltsOnceAtTheNextBoundary) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Halts(255), [] {
    ExitProc = ExitThatTouchesPorts;
    RequestClose(Machine::Current());
    trace += 'P';
    InPort(0x80);
    trace += 'N';
  });
  EXPECT_EQ(trace, "PE");
}

void ExitThatIsAskedToClose() {
  RequestClose(Machine::Current());
  InPort(0x80);
  trace += 'E';
}

// The request ends the program only: once it has ended, the exit chain
// runs to its end whatever comes in.
TEST(Delivery, CloseRequestDuringTheExitChainDoesNotCutIt) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Returns(), [] {
    ExitProc = ExitThatIsAskedToClose;
    trace += 'P';
  });
  EXPECT_EQ(trace, "PE");
}

}  // namespace
}  // namespace pc
