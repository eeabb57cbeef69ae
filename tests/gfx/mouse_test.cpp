/*
 * Each test calls MouseStart inside a Run body, feeds moves in through the machine's mouse, and
 * checks the position the installed handler leaves in MouseX and MouseY. Comparing pc::ExitProc
 * before and after shows whether anything was hooked in.
 */
#include "gfx_fixture.h"
#include "pc/mouse_driver.h"

namespace {

class MouseTest : public GfxTest {};

// A move from the front end reaches the handler at the next instruction
// boundary.
void MoveAndWait(int16_t x, int16_t y) {
  pc::Machine::Current().mouse().Move(x, y);
  pc::Delay(1);
}

TEST_F(MouseTest, HandlerKeepsThePositionInScreenPixelsWithinTheRange) {
  std::vector<int> seen;
  pc::Proc exit_after = nullptr;
  Run(test::Returns(), [&] {
    MouseStart();
    exit_after = pc::ExitProc;
    seen.insert(seen.end(), {MouseX, MouseY});  // nothing before the first event
    MoveAndWait(101, 50);
    seen.insert(seen.end(), {MouseX, MouseY});
    MoveAndWait(1000, 500);  // the driver holds x at 320, y at 199
    seen.insert(seen.end(), {MouseX, MouseY});
    MoveAndWait(-5, -5);
    seen.insert(seen.end(), {MouseX, MouseY});
  });
  EXPECT_TRUE(MousePresent);
  EXPECT_EQ(exit_after, MouseExitProc);
  // x is halved and y is kept: 101, 50 reads as 50, 50, and the held 320, 199 as 160, 199.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 50, 50, 160, 199, 0, 0}));
}

TEST_F(MouseTest, AfterTheExitProcedureMovesNoLongerReachTheProgram) {
  Run(test::Returns(), [] {
    MouseStart();
    MoveAndWait(40, 30);
    pc::ExitProc();
    MoveAndWait(200, 100);
  });
  // Still the first move, 40 / 2; had the second one arrived, x would be 100.
  EXPECT_EQ(MouseX, 20);
  EXPECT_EQ(MouseY, 30);
}

TEST_F(MouseTest, WithoutADriverNothingIsInstalled) {
  config_.mouse = false;
  pc::Proc before = nullptr, after = nullptr;
  Run(test::Returns(), [&] {
    before = pc::ExitProc;
    MouseStart();
    after = pc::ExitProc;
    MoveAndWait(40, 30);
  });
  EXPECT_FALSE(MousePresent);
  EXPECT_EQ(after, before);
  EXPECT_EQ(MouseX, 0);
}

}  // namespace
