// Intel 8253/8254 programmable interval timer, channel 0 only (the one wired
// to IRQ 0). Ports 40h (offset 0, channel 0 data) and 43h (offset 3, mode
// control). Input clock 1,193,182 Hz.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/device.h"

namespace pc {

class Pit : public Device {
 public:
  static constexpr uint32_t kInputHz = 1'193'182;
  // `irq0` is called once per period of OUT0 (the edge the PIC sees).
  explicit Pit(std::function<void()> irq0);
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  void Advance(Time now) override;
  Time NextEvent() const override;
  uint8_t mode() const;       // channel 0 counting mode (0..5)
  uint32_t divisor() const;   // reload value, 1..65536 (0 written means 65536)
  // (private state added by the implementation)
};

}  // namespace pc
