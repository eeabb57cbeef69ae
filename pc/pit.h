// Intel 8253/8254 programmable interval timer, channel 0 only (the one wired
// to IRQ 0). Ports 40h (offset 0, channel 0 data) and 43h (offset 3, mode
// control). Input clock 1,193,182 Hz: the PC's 14.31818 MHz crystal divided
// by 12 is 1,193,181.67 Hz, taken to the nearest whole hertz so the tick
// times stay integer arithmetic; in a 21-second countdown that is under
// 7 us. The program's own divisor arithmetic uses 1,193,180 (input/timer.cpp).
#pragma once

#include <cstdint>
#include <functional>

#include "pc/device.h"

namespace pc {

class Pit : public TimedDevice {
 public:
  static constexpr uint32_t kInputHz = 1'193'182;
  // `irq0` is called once per period of OUT0 (the edge the PIC sees).
  explicit Pit(std::function<void()> irq0);
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  Time NextEvent() const override;
  uint8_t mode() const;       // channel 0 counting mode (0..5)
  uint32_t divisor() const;   // reload value, 1..65536 (0 written means 65536)

 private:
  void RunUntil(Time now) override;
  bool Periodic() const { return mode_ == 2 || mode_ == 3; }
  void LoadCount(uint32_t count);
  void ScheduleNext();
  uint16_t CurrentCount() const;
  uint8_t ReadByte(uint16_t value);

  std::function<void()> irq0_;
  uint8_t mode_ = 3;
  uint8_t access_ = 3;        // 1 LSB, 2 MSB, 3 LSB then MSB
  uint32_t divisor_ = 65536;  // the BIOS's 18.2065 Hz
  uint32_t next_divisor_ = 0;  // written while counting; loads at period end
  bool counting_ = true;
  bool msb_next_write_ = false;
  uint8_t low_byte_ = 0;
  bool msb_next_read_ = false;
  bool latched_ = false;
  uint16_t latch_ = 0;
  // Tick times come from a fixed origin so the period stays exact in the
  // long run: next tick = origin + clocks * 1e9 / kInputHz. The origin moves
  // on by whole seconds (kInputHz clocks) to keep the product small.
  Time origin_ = 0;
  uint64_t clocks_ = 65536;
  Time last_tick_ = 0;
  Time next_tick_ = 0;
};

}  // namespace pc
