// The 8259A as the PC's master controller.
//
// Registers (A0 = port offset):
//   A0 D4 D3   access  register
//   0  1  x    write   ICW1: D0 IC4 (ICW4 follows), D1 SNGL, D3 LTIM
//   1  -  -    write   ICW2 (vector base, T7..T3), ICW3, ICW4 (D1 AEOI)
//                      while initialising; afterwards OCW1 = IMR
//   0  0  0    write   OCW2: D7 R, D6 SL, D5 EOI, D2..D0 level
//                        001 non-specific EOI   011 specific EOI
//                        101 rotate on non-specific EOI  111 rotate on specific
//                        100/000 rotate in AEOI set/clear, 110 set priority
//   0  0  1    write   OCW3: D1 RR, D0 RIS (10 read IRR, 11 read ISR),
//                      D2 poll, D6/D5 special mask
//   0  -  -    read    IRR or ISR, as OCW3 chose (IRR after ICW1)
//   1  -  -    read    IMR
// Priority is fixed (IR0 highest); rotation commands are taken as plain EOIs
// because nothing on this machine relies on rotating priority.
#include "pc/pic.h"

namespace pc {

uint8_t Pic::Read(uint16_t offset) {
  if (offset & 1) return imr_;
  return read_isr_ ? isr_ : irr_;
}

void Pic::Write(uint16_t offset, uint8_t value) {
  if (offset & 1) {
    switch (next_icw_) {
      case 2:
        vector_base_ = value & 0xF8;
        next_icw_ = !single_ ? 3 : need_icw4_ ? 4 : 0;
        return;
      case 3:
        next_icw_ = need_icw4_ ? 4 : 0;
        return;
      case 4:
        auto_eoi_ = (value & 0x02) != 0;
        next_icw_ = 0;
        return;
      default:
        imr_ = value;
        return;
    }
  }
  if (value & 0x10) {  // ICW1
    need_icw4_ = (value & 0x01) != 0;
    single_ = (value & 0x02) != 0;
    imr_ = 0;
    isr_ = 0;
    irr_ = 0;
    read_isr_ = false;
    auto_eoi_ = false;
    next_icw_ = 2;
    return;
  }
  if (value & 0x08) {  // OCW3
    if (value & 0x02) read_isr_ = (value & 0x01) != 0;
    return;
  }
  EndOfInterrupt(value);  // OCW2
}

void Pic::EndOfInterrupt(uint8_t ocw2) {
  if (!(ocw2 & 0x20)) return;  // no EOI bit: priority commands only
  if (ocw2 & 0x40) {           // specific: the level in D2..D0
    isr_ &= static_cast<uint8_t>(~(1u << (ocw2 & 7)));
    return;
  }
  for (int irq = 0; irq < 8; ++irq) {  // non-specific: highest in service
    if (isr_ & (1u << irq)) {
      isr_ &= static_cast<uint8_t>(~(1u << irq));
      return;
    }
  }
}

void Pic::Raise(int irq) {
  if (irq < 0 || irq >= 8) return;
  irr_ |= static_cast<uint8_t>(1u << irq);
  Reschedule();
}

int Pic::Pending() const {
  const uint8_t requests = irr_ & static_cast<uint8_t>(~imr_);
  for (int irq = 0; irq < 8; ++irq) {
    const uint8_t bit = static_cast<uint8_t>(1u << irq);
    if (isr_ & bit) return -1;  // this and every lower line wait for its EOI
    if (requests & bit) return irq;
  }
  return -1;
}

uint8_t Pic::Acknowledge() {
  const int irq = Pending();
  if (irq < 0) return vector_base_;
  const uint8_t bit = static_cast<uint8_t>(1u << irq);
  irr_ &= static_cast<uint8_t>(~bit);
  if (!auto_eoi_) isr_ |= bit;
  return static_cast<uint8_t>(vector_base_ + irq);
}

uint8_t Pic::irr() const { return irr_; }
uint8_t Pic::isr() const { return isr_; }
uint8_t Pic::imr() const { return imr_; }

}  // namespace pc
