// The PC game port at 201h (offset 0). A write fires the four one-shots;
// bits 0-3 read 1 while their one-shot runs (about 24 us plus up to 1.1 ms
// following the stick position); bits 4-7 are the buttons, 0 when pressed.
// With no stick attached the axis bits never drop.
#pragma once

#include <cstdint>

#include "pc/device.h"

namespace pc {

class GamePort : public Device {
 public:
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  // From the front end. x, y: 0..100 (50 is centre) for stick A; buttons:
  // bit 0..3 = buttons 1..4 pressed (1, 2 of stick A; 3, 4 of stick B).
  void Attach();
  bool attached() const;
  void SetStick(uint8_t x, uint8_t y, uint8_t buttons);

  // One-shot length: kBaseTime plus position/100 of kRangeTime.
  static constexpr Time kBaseTime = 24 * kMicrosecond;
  static constexpr Time kRangeTime = 1100 * kMicrosecond;

 private:
  Time fired_ = 0;
  bool ever_fired_ = false;
  bool attached_ = false;
  uint8_t x_ = 50, y_ = 50;
  uint8_t buttons_ = 0;
};

}  // namespace pc
