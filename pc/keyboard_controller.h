// The 8042 keyboard controller as the program sees it: port 60h (offset 0)
// gives the current set-1 scan code byte, port 61h (offset 1) is the system
// control port whose bit 7 pulse acknowledges the byte. Bytes from the
// keyboard queue up and arrive one at a time, each raising IRQ 1.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "pc/device.h"

namespace pc {

class KeyboardController : public TimedDevice {
 public:
  // Time between two bytes on the keyboard's serial line (11 bits at
  // about 10 kHz).
  static constexpr Time kByteTime = 1100 * kMicrosecond;
  explicit KeyboardController(std::function<void()> irq1);
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  Time NextEvent() const override;
  // From the front end: one scan code byte (E0 prefixes are bytes of their
  // own), queued behind those not yet delivered.
  void PushByte(uint8_t byte);

 private:
  void RunUntil(Time now) override;
  void Schedule();
  void Deliver();

  std::function<void()> irq1_;
  std::deque<uint8_t> queue_;   // bytes still on their way
  uint8_t output_ = 0;          // the byte port 60h shows
  bool output_full_ = false;    // arrived and not yet acknowledged
  uint8_t control_ = 0;         // port 61h as last written
  Time last_arrival_ = -kByteTime;
  Time next_arrival_ = kNever;
};

}  // namespace pc
