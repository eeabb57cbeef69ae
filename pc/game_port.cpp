// PC game port (offset = port - 201h):
//
//   port  off  R/W  register
//   201h  00h  W    any value fires the four one-shots (558 timer)
//              R    bits 0-3: one-shot outputs, 1 while running
//                   (0 stick A x, 1 stick A y, 2 stick B x, 3 stick B y);
//                   bits 4-7: buttons, 0 while pressed (4, 5 stick A
//                   buttons 1, 2; 6, 7 stick B buttons 1, 2)
//
// A one-shot lasts as long as the stick's potentiometer takes to charge the
// timing capacitor. Without a potentiometer (no stick, and always stick B)
// it never ends.
#include "pc/game_port.h"

#include <algorithm>

namespace pc {

uint8_t GamePort::Read(uint16_t offset) {
  (void)offset;
  uint8_t value = 0x0C;  // stick B's one-shots never end
  if (attached_) {
    if (ever_fired_) {
      const Time elapsed = Now() - fired_;
      if (elapsed < kBaseTime + kRangeTime * x_ / 100) value |= 0x01;
      if (elapsed < kBaseTime + kRangeTime * y_ / 100) value |= 0x02;
    }
    value |= static_cast<uint8_t>((~buttons_ & 0x0F) << 4);
  } else {
    value |= 0xF3;
  }
  return value;
}

void GamePort::Write(uint16_t offset, uint8_t value) {
  (void)offset;
  (void)value;
  fired_ = Now();
  ever_fired_ = true;
}

void GamePort::Attach() {
  attached_ = true;
  x_ = y_ = 50;
  buttons_ = 0;
}

bool GamePort::attached() const { return attached_; }

void GamePort::SetStick(uint8_t x, uint8_t y, uint8_t buttons) {
  x_ = std::min<uint8_t>(x, 100);
  y_ = std::min<uint8_t>(y, 100);
  buttons_ = buttons & 0x0F;
}

}  // namespace pc
