// Channel 0 of the 8253/8254 interval timer.
//
// Registers (port offset):
//   0  read/write  counter 0: count in the byte order chosen by RW
//   1  read/write  counter 1 (DRAM refresh; not modelled)
//   2  read/write  counter 2 (speaker; not modelled)
//   3  write       control word:
//                    D7..D6 SC   00 counter 0, 01/10 counters 1/2, 11 read-back
//                    D5..D4 RW   00 latch count, 01 LSB, 10 MSB, 11 LSB then MSB
//                    D3..D1 M    000 interrupt on terminal count, 001 one-shot,
//                                x10 rate generator, x11 square wave,
//                                100 software strobe, 101 hardware strobe
//                    D0     BCD  (ignored: counts are binary)
//                  read-back (8254): D5 0 = latch count, D1 = counter 0
// Writing a control word stops the counter until its count is written; a
// count written while a periodic mode runs takes effect at the end of the
// current period. Only the periodic modes 2 and 3 raise IRQ 0 here.
#include "pc/pit.h"

#include <utility>

namespace pc {

Pit::Pit(std::function<void()> irq0) : irq0_(std::move(irq0)) { ScheduleNext(); }

void Pit::ScheduleNext() {
  while (clocks_ >= kInputHz) {
    origin_ += kSecond;
    clocks_ -= kInputHz;
  }
  next_tick_ = origin_ + static_cast<Time>(clocks_ * uint64_t{kSecond} / kInputHz);
  Reschedule();
}

void Pit::LoadCount(uint32_t count) {
  if (count == 0) count = 65536;
  if (counting_ && Periodic()) {
    next_divisor_ = count;
    return;
  }
  divisor_ = count;
  next_divisor_ = 0;
  counting_ = true;
  origin_ = Now();
  last_tick_ = origin_;
  clocks_ = divisor_;
  ScheduleNext();
}

void Pit::RunUntil(Time now) {
  while (counting_ && Periodic() && next_tick_ <= now) {
    last_tick_ = next_tick_;
    if (next_divisor_ != 0) {
      divisor_ = next_divisor_;
      next_divisor_ = 0;
      origin_ = last_tick_;
      clocks_ = 0;
    }
    clocks_ += divisor_;
    ScheduleNext();
    irq0_();
  }
}

Time Pit::NextEvent() const { return counting_ && Periodic() ? next_tick_ : kNever; }

uint16_t Pit::CurrentCount() const {
  if (!counting_) return static_cast<uint16_t>(divisor_);
  const uint64_t elapsed =
      static_cast<uint64_t>(Now() - last_tick_) * kInputHz / uint64_t{kSecond};
  const uint64_t step = mode_ == 3 ? 2 * elapsed : elapsed;  // mode 3 counts by two
  return static_cast<uint16_t>(divisor_ - step % divisor_);
}

uint8_t Pit::ReadByte(uint16_t value) {
  switch (access_) {
    case 1:
      latched_ = false;
      return static_cast<uint8_t>(value);
    case 2:
      latched_ = false;
      return static_cast<uint8_t>(value >> 8);
    default:
      if (!msb_next_read_) {
        msb_next_read_ = true;
        return static_cast<uint8_t>(value);
      }
      msb_next_read_ = false;
      latched_ = false;
      return static_cast<uint8_t>(value >> 8);
  }
}

uint8_t Pit::Read(uint16_t offset) {
  if (offset != 0) return 0xFF;
  return ReadByte(latched_ ? latch_ : CurrentCount());
}

void Pit::Write(uint16_t offset, uint8_t value) {
  if (offset == 3) {
    const uint8_t select = value >> 6;
    if (select == 3) {  // read-back: only the count latch of counter 0
      if (!(value & 0x20) && (value & 0x02) && !latched_) {
        latched_ = true;
        latch_ = CurrentCount();
      }
      return;
    }
    if (select != 0) return;
    const uint8_t access = (value >> 4) & 3;
    if (access == 0) {  // counter latch command
      if (!latched_) {
        latched_ = true;
        latch_ = CurrentCount();
      }
      return;
    }
    access_ = access;
    mode_ = (value >> 1) & 7;
    if (mode_ >= 6) mode_ = static_cast<uint8_t>(mode_ - 4);
    counting_ = false;
    next_divisor_ = 0;
    msb_next_write_ = false;
    msb_next_read_ = false;
    latched_ = false;
    return;
  }
  if (offset != 0) return;
  switch (access_) {
    case 1:
      LoadCount(value);
      break;
    case 2:
      LoadCount(uint32_t{value} << 8);
      break;
    default:
      if (!msb_next_write_) {
        low_byte_ = value;
        msb_next_write_ = true;
      } else {
        msb_next_write_ = false;
        LoadCount(uint32_t{low_byte_} | (uint32_t{value} << 8));
      }
      break;
  }
}

uint8_t Pit::mode() const { return mode_; }
uint32_t Pit::divisor() const { return divisor_; }

}  // namespace pc
