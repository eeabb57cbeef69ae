// Intel 8259A programmable interrupt controller, master only, as the BIOS
// leaves it: edge triggered, vector base 08h, fixed priority (IRQ 0 highest),
// non-specific EOI. Ports 20h (offset 0) and 21h (offset 1).
#pragma once

#include <cstdint>

#include "pc/device.h"

namespace pc {

class Pic : public Device {
 public:
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  // A rising edge on line `irq` (0..7) sets its request bit.
  void Raise(int irq);
  // The line that would be delivered now: highest-priority request that is
  // not masked and has no equal or higher-priority line in service; -1 if none.
  int Pending() const;
  // Interrupt acknowledge: moves the pending request into service and
  // returns its vector (base + irq). Call only when Pending() >= 0.
  uint8_t Acknowledge();
  uint8_t irr() const;
  uint8_t isr() const;
  uint8_t imr() const;

 private:
  void EndOfInterrupt(uint8_t ocw2);

  uint8_t irr_ = 0;
  uint8_t isr_ = 0;
  uint8_t imr_ = 0xB8;  // the BIOS enables IRQ 0, 1, 2 and 6
  uint8_t vector_base_ = 0x08;
  bool auto_eoi_ = false;
  bool read_isr_ = false;  // OCW3: which register a read of offset 0 returns
  // Initialisation sequence: the ICW expected next on offset 1 (2, 3, 4),
  // or 0 when the chip is operating.
  int next_icw_ = 0;
  bool single_ = true;
  bool need_icw4_ = false;
};

}  // namespace pc
