// The shape every device model has: a chip-level interface of register reads
// and writes at offsets from its base port, and its own notion of time.
#pragma once

#include <cstdint>

#include "pc/types.h"

namespace pc {

class Device {
 public:
  virtual ~Device() = default;
  // Register access; `offset` is the port minus the device's base port.
  virtual uint8_t Read(uint16_t offset) = 0;
  virtual void Write(uint16_t offset, uint8_t value) = 0;
  // Brings the device's state up to machine time `now` (never earlier than
  // the last call). Output lines change from inside Advance and Write.
  virtual void Advance(Time now) { (void)now; }
  // Absolute time of the next internal event (a line change, a fetch), or
  // kNever. The machine advances the device to that time when it comes.
  virtual Time NextEvent() const { return kNever; }
};

}  // namespace pc
