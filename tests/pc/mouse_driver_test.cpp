/*
 * Drives the mouse driver as a program would, through interrupt 33h register blocks, and checks
 * the registers, the pointer and the pending event. Each test builds its own driver and issues
 * functions through Call. Where motion matters, Move shifts the pointer and TakeEvent is polled
 * for the handler and its registers; the driver hands the handler back rather than running it, so
 * an empty one will do.
 */
#include "pc/mouse_driver.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

Registers Call(MouseDriver& mouse, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0,
               MouseHandler proc = nullptr) {
  Registers r;
  r.ax = ax;
  // A marker that shows whether a function touched BX: the absent driver leaves 0x1234 in place,
  // while a successful reset puts 2 there.
  r.bx = 0x1234;
  r.cx = cx;
  r.dx = dx;
  r.far_proc = proc;
  mouse.Int33(r);
  return r;
}

void Handler(const Registers&) {}

TEST(MouseDriver, AbsentDriverAnswersNothing) {
  MouseDriver mouse(false);
  EXPECT_FALSE(mouse.present());
  const Registers reset = Call(mouse, 0x0000);
  EXPECT_EQ(reset.ax, 0);
  EXPECT_EQ(reset.bx, 0x1234);
  Call(mouse, 0x000C, 0xFFFF, 0, Handler);
  mouse.Move(10, 10);
  Registers r;
  MouseHandler h = nullptr;
  EXPECT_FALSE(mouse.TakeEvent(r, h));
}

TEST(MouseDriver, ResetReportsTwoButtonsAndCentresThePointer) {
  MouseDriver mouse(true);
  // Takes the pointer off centre, so that 320,100 afterwards must come from the reset.
  Call(mouse, 0x0004, 5, 5);
  const Registers r = Call(mouse, 0x0000);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(mouse.x(), 320);
  EXPECT_EQ(mouse.y(), 100);
}

TEST(MouseDriver, HandlerGetsMotionOncePerMove) {
  MouseDriver mouse(true);
  Call(mouse, 0x0000);
  Call(mouse, 0x000C, 0xFFFF, 0, Handler);
  Registers r;
  MouseHandler h = nullptr;
  EXPECT_FALSE(mouse.TakeEvent(r, h));  // nothing moved yet

  mouse.Move(100, 50);
  ASSERT_TRUE(mouse.TakeEvent(r, h));
  EXPECT_EQ(h, &Handler);
  EXPECT_EQ(r.ax, 1);
  EXPECT_EQ(r.bx, 0);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 50);
  EXPECT_FALSE(mouse.TakeEvent(r, h));
}

TEST(MouseDriver, HandlerRemovedOrNotWantingMotionGetsNothing) {
  // No mask, no procedure, and a mask without bit 0, the motion bit that arrives in AX.
  const struct {
    uint16_t mask;
    MouseHandler proc;
  } cases[] = {{0x0000, Handler}, {0xFFFF, nullptr}, {0x0002, Handler}};
  for (const auto& c : cases) {
    MouseDriver mouse(true);
    // A wanting handler goes in first, so the second call has to replace it for the event to stay
    // away.
    Call(mouse, 0x000C, 0xFFFF, 0, Handler);
    Call(mouse, 0x000C, c.mask, 0, c.proc);
    mouse.Move(1, 1);
    Registers r;
    MouseHandler h = nullptr;
    EXPECT_FALSE(mouse.TakeEvent(r, h)) << c.mask;
  }
  // A reset removes the handler too.
  MouseDriver mouse(true);
  Call(mouse, 0x000C, 0xFFFF, 0, Handler);
  Call(mouse, 0x0000);
  mouse.Move(1, 1);
  Registers r;
  MouseHandler h = nullptr;
  EXPECT_FALSE(mouse.TakeEvent(r, h));
}

TEST(MouseDriver, RangesClampPositionAndMotion) {
  MouseDriver mouse(true);
  Call(mouse, 0x0000);
  Call(mouse, 0x0007, 0, 320);
  Call(mouse, 0x0008, 0, 199);
  Call(mouse, 0x0004, 320, 100);
  EXPECT_EQ(mouse.x(), 320);
  EXPECT_EQ(mouse.y(), 100);
  const struct {
    int16_t x, y, want_x, want_y;
  } moves[] = {{400, 250, 320, 199}, {-5, -1, 0, 0}, {160, 99, 160, 99}};
  for (const auto& m : moves) {
    mouse.Move(m.x, m.y);
    EXPECT_EQ(mouse.x(), m.want_x);
    EXPECT_EQ(mouse.y(), m.want_y);
  }
  // CX counts as signed: 0xFFFF is -1 and clamps to 0, where an unsigned reading would clamp to
  // 320.
  Call(mouse, 0x0004, 0xFFFF, 1000);  // -1, 1000
  EXPECT_EQ(mouse.x(), 0);
  EXPECT_EQ(mouse.y(), 199);
  // Narrowing a range pulls the pointer in; a reversed pair is swapped.
  Call(mouse, 0x0007, 200, 10);
  // The pointer stood at 0 and the range is now 10 to 200, so it moves to 10 without a position
  // call.
  EXPECT_EQ(mouse.x(), 10);
  Call(mouse, 0x0004, 300, 0);
  EXPECT_EQ(mouse.x(), 200);
}

TEST(MouseDriver, MickeyRatioIsStored) {
  MouseDriver mouse(true);
  Call(mouse, 0x000F, 4, 8);
  EXPECT_EQ(mouse.mickeys_x(), 4);
  EXPECT_EQ(mouse.mickeys_y(), 8);
}

}  // namespace
}  // namespace pc
