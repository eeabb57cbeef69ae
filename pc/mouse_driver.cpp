// Mouse driver services on interrupt 33h (AX = function):
//
//   AX    in                         out
//   0000h -                          AX FFFFh present (0000h absent), BX
//                                    buttons; position to the centre,
//                                    default ranges and ratio, handler off
//   0004h CX x, DX y                 position set, clamped to the ranges
//   0007h CX min x, DX max x         horizontal range
//   0008h CX min y, DX max y         vertical range
//   000Ch CX event mask, ES:DX proc  event handler (mask 0 removes it);
//                                    mask bit 0 = motion
//   000Fh CX, DX mickeys per 8 px    stored
//
// The handler is called with AX = the events that happened, BX = buttons,
// CX = x, DX = y.
#include "pc/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace pc {

namespace {

// The driver's virtual screen for mode 13h: 640 x 200, centre (320, 100).
constexpr int16_t kDefaultMaxX = 639;
constexpr int16_t kDefaultMaxY = 199;
constexpr uint16_t kButtons = 2;
constexpr uint16_t kMotion = 0x0001;

}  // namespace

MouseDriver::MouseDriver(bool present) : present_(present) { Reset(); }

void MouseDriver::Reset() {
  min_x_ = min_y_ = 0;
  max_x_ = kDefaultMaxX;
  max_y_ = kDefaultMaxY;
  x_ = (kDefaultMaxX + 1) / 2;
  y_ = (kDefaultMaxY + 1) / 2;
  mickeys_x_ = 8;
  mickeys_y_ = 16;
  handler_ = nullptr;
  handler_mask_ = 0;
  motion_ = false;
}

void MouseDriver::Int33(Registers& r) {
  // Without a driver the vector leads to a bare return: every register
  // stays as passed, so a reset (AX = 0) comes back with AX = 0.
  if (!present_) return;
  const auto to_signed = [](uint16_t v) { return static_cast<int16_t>(v); };
  switch (r.ax) {
    case 0x0000:
      Reset();
      r.ax = 0xFFFF;
      r.bx = kButtons;
      break;
    case 0x0004:
      x_ = std::clamp(to_signed(r.cx), min_x_, max_x_);
      y_ = std::clamp(to_signed(r.dx), min_y_, max_y_);
      break;
    case 0x0007:
    case 0x0008: {
      // A reversed pair is swapped, as drivers do, so a range is never empty.
      const int16_t lo = std::min(to_signed(r.cx), to_signed(r.dx));
      const int16_t hi = std::max(to_signed(r.cx), to_signed(r.dx));
      if (r.ax == 0x0007) {
        min_x_ = lo;
        max_x_ = hi;
        x_ = std::clamp(x_, min_x_, max_x_);
      } else {
        min_y_ = lo;
        max_y_ = hi;
        y_ = std::clamp(y_, min_y_, max_y_);
      }
      break;
    }
    case 0x000C:
      if (r.cx == 0 || r.far_proc == nullptr) {
        handler_ = nullptr;
        handler_mask_ = 0;
      } else {
        handler_ = r.far_proc;
        handler_mask_ = r.cx;
      }
      motion_ = false;
      break;
    case 0x000F:
      mickeys_x_ = r.cx;
      mickeys_y_ = r.dx;
      break;
    default:
      break;
  }
}

bool MouseDriver::present() const { return present_; }

void MouseDriver::Move(int16_t x, int16_t y) {
  if (!present_) return;
  x_ = std::clamp(x, min_x_, max_x_);
  y_ = std::clamp(y, min_y_, max_y_);
  motion_ = true;
  Reschedule();
}

bool MouseDriver::TakeEvent(Registers& r, MouseHandler& handler) {
  const bool wanted = motion_ && handler_ != nullptr && (handler_mask_ & kMotion);
  motion_ = false;
  if (!wanted) return false;
  r = Registers{};
  r.ax = kMotion;
  r.bx = 0;  // the front end reports motion only, never buttons
  r.cx = static_cast<uint16_t>(x_);
  r.dx = static_cast<uint16_t>(y_);
  handler = handler_;
  return true;
}

uint16_t MouseDriver::mickeys_x() const { return mickeys_x_; }
uint16_t MouseDriver::mickeys_y() const { return mickeys_y_; }
int16_t MouseDriver::x() const { return x_; }
int16_t MouseDriver::y() const { return y_; }

}  // namespace pc
