#include "input_fixture.h"

namespace {

using TimerTest = InputTest;

int g_old_handler_calls;

// Stands in for the BIOS handler: counts its calls and sends its own EOI.
void CountingOldHandler() {
  ++g_old_handler_calls;
  pc::OutPort(0x20, 0x20);
}

struct TickResult {
  int ticks;
  int old_handler_calls;
  uint8_t mode_while_running;
  uint32_t divisor_while_running;
};
TickResult g_ticks;

void Run256Ticks() {
  g_old_handler_calls = 0;
  pc::SetIntVec(8, CountingOldHandler);
  TimerStart();
  pc::Machine& m = pc::Machine::Current();
  g_ticks.mode_while_running = m.pit().mode();
  g_ticks.divisor_while_running = m.pit().divisor();
  // Start counting on a tick of our own seeing, then poll far faster than a
  // tick lasts so that no tick goes by uncounted.
  uint8_t last = TickCount;
  while (TickCount == last) pc::Delay(1);
  last = TickCount;
  const int calls_at_start = g_old_handler_calls;
  int ticks = 0;
  while (ticks < 256) {
    pc::Delay(1);
    ticks += static_cast<uint8_t>(TickCount - last);
    last = TickCount;
  }
  g_ticks.ticks = ticks;
  g_ticks.old_handler_calls = g_old_handler_calls - calls_at_start;
}

TEST_F(TimerTest, OldHandlerGets86Of256TicksAt54Hz) {
  test::RunProgram(machine, test::Returns(), Run256Ticks);
  EXPECT_EQ(g_ticks.ticks, 256);
  EXPECT_EQ(g_ticks.old_handler_calls, 86);
  EXPECT_EQ(g_ticks.mode_while_running, 3);
  EXPECT_EQ(g_ticks.divisor_while_running, 22095u);  // 1,193,180 div 54
}

uint32_t g_bios_ticks;

void TenSecondsOfBiosClock() {
  ControlsStart();
  TimerStart();
  const uint32_t before = pc::PeekW(pc::kBiosDataSeg, pc::kBdaTickCount) |
                          uint32_t{pc::PeekW(pc::kBiosDataSeg, pc::kBdaTickCount + 2)} << 16;
  pc::Delay(10000);
  const uint32_t after = pc::PeekW(pc::kBiosDataSeg, pc::kBdaTickCount) |
                         uint32_t{pc::PeekW(pc::kBiosDataSeg, pc::kBdaTickCount + 2)} << 16;
  g_bios_ticks = after - before;
}

TEST_F(TimerTest, BiosClockRunsAtAbout18Point14Hz) {
  test::RunProgram(machine, test::Returns(), TenSecondsOfBiosClock);
  // 54.0024 Hz x 86/256 over 10 s is 181.4 ticks; the BIOS alone gives 182.
  EXPECT_GE(g_bios_ticks, 180u);
  EXPECT_LE(g_bios_ticks, 182u);
}

pc::Handler g_vector8_at_start;
uint8_t g_mode_before_exit;

void StartTimerAndReturn() {
  g_vector8_at_start = pc::GetIntVec(8);
  TimerStart();
  pc::Delay(100);
  g_mode_before_exit = pc::Machine::Current().pit().mode();
}

TEST_F(TimerTest, ExitChainRestoresVectorAndLeavesMode2Divisor65535) {
  test::RunProgram(machine, test::Returns(), StartTimerAndReturn);
  EXPECT_EQ(g_mode_before_exit, 3);
  EXPECT_EQ(pc::GetIntVec(8), g_vector8_at_start);
  EXPECT_EQ(machine.pit().mode(), 2);
  EXPECT_EQ(machine.pit().divisor(), 65535u);
}

}  // namespace
