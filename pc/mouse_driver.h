// A mouse driver behind interrupt 33h: functions 00h (reset: AX=FFFFh and
// BX=buttons when present, AX=0 when absent), 04h (set position), 07h/08h
// (horizontal/vertical range), 0Ch (event handler in far_proc with mask CX),
// 0Fh (mickey ratio). Motion reported by the front end reaches the installed
// handler with CX/DX in the driver's units.
#pragma once

#include <cstdint>

#include "pc/device.h"
#include "pc/types.h"

namespace pc {

class MouseDriver : public Clocked {
 public:
  explicit MouseDriver(bool present);
  void Int33(Registers& r);
  bool present() const;
  // From the front end: a new pointer position in the driver's units. The
  // event is delivered (the handler called) by the machine at the next
  // instruction boundary with interrupts enabled.
  void Move(int16_t x, int16_t y);
  // Called by the machine: true and the registers for the handler when a
  // motion event is waiting and a handler wants it.
  bool TakeEvent(Registers& r, MouseHandler& handler);
  // A cheap test for the machine's every instruction boundary.
  bool event_waiting() const { return motion_; }
  int16_t x() const;
  int16_t y() const;
  uint16_t mickeys_x() const;  // mickeys per 8 pixels (function 0Fh)
  uint16_t mickeys_y() const;

 private:
  void Reset();

  bool present_;
  int16_t x_ = 0, y_ = 0;
  int16_t min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
  uint16_t mickeys_x_ = 0, mickeys_y_ = 0;  // per 8 pixels
  MouseHandler handler_ = nullptr;
  uint16_t handler_mask_ = 0;
  bool motion_ = false;  // a Move not yet handed to the handler
};

}  // namespace pc
