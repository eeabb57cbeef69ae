// 8042 keyboard controller and the system control port, as the program's
// keyboard handler uses them (offset = port - 60h):
//
//   port  off  R/W  register
//   60h   00h  R    output buffer: the scan code byte that arrived last
//   61h   01h  R/W  system control port B; a pulse of bit 7 (set, then
//                   clear) acknowledges the byte and frees the line for the
//                   next one; the other bits are kept and read back
//   64h   04h  R    status: bit 0 output buffer full
//
// A byte arrives (output buffer full, IRQ 1) one byte time after the one
// before it, and never before that one was acknowledged.
#include "pc/keyboard_controller.h"

#include <algorithm>
#include <utility>

namespace pc {

KeyboardController::KeyboardController(std::function<void()> irq1) : irq1_(std::move(irq1)) {}

uint8_t KeyboardController::Read(uint16_t offset) {
  switch (offset) {
    case 0x00:
      return output_;
    case 0x01:
      return control_;
    case 0x04:
      return output_full_ ? 0x01 : 0x00;
    default:
      return 0xFF;
  }
}

void KeyboardController::Write(uint16_t offset, uint8_t value) {
  if (offset != 0x01) return;
  const bool acknowledged = (control_ & 0x80) && !(value & 0x80);
  control_ = value;
  if (acknowledged && output_full_) {
    output_full_ = false;
    Schedule();
    if (next_arrival_ <= Now()) Deliver();
  }
}

void KeyboardController::RunUntil(Time now) {
  if (next_arrival_ <= now) Deliver();
}

Time KeyboardController::NextEvent() const { return next_arrival_; }

// The front end calls this between two machine events: a byte due at once
// arrives at the machine's next look, the next bus cycle.
void KeyboardController::PushByte(uint8_t byte) {
  queue_.push_back(byte);
  Schedule();
}

void KeyboardController::Schedule() {
  if (output_full_ || queue_.empty() || next_arrival_ != kNever) return;
  next_arrival_ = std::max(Now(), last_arrival_ + kByteTime);
  Reschedule();
}

void KeyboardController::Deliver() {
  output_ = queue_.front();
  queue_.pop_front();
  output_full_ = true;
  last_arrival_ = Now();
  next_arrival_ = kNever;
  if (irq1_) irq1_();
}

}  // namespace pc
