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
  // (private state added by the implementation)
};

}  // namespace pc
