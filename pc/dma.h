// Intel 8237A DMA controller (first controller, 8-bit channels 0-3) with its
// page registers. The machine maps ports 00h..0Fh and 80h..8Fh to it; the
// offset passed is the port number itself. Transfers read the arena.
#pragma once

#include <cstdint>

#include "pc/device.h"
#include "pc/memory.h"

namespace pc {

class Dma : public Device {
 public:
  explicit Dma(Memory& memory);
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  // A device's DREQ serviced once: reads the next byte of `channel` from
  // memory into `byte` and steps address and count (auto-initialise reloads
  // at terminal count). False when the channel is masked or has finished.
  bool Transfer(int channel, uint8_t& byte);
  bool masked(int channel) const;
  uint8_t mode(int channel) const;
  uint32_t address(int channel) const;   // current 20-bit address, page included
  uint16_t count(int channel) const;     // current count register
  uint8_t page(int channel) const;
  // (private state added by the implementation)
};

}  // namespace pc
