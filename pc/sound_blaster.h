// Sound Blaster DSP at a base port (offset = port - base): reset (6), read
// data (0Ah), write command/data and busy bit (0Ch), data available and IRQ
// acknowledge (0Eh). Commands 40h (time constant), 14h (8-bit single-cycle
// DMA output), D0h (halt DMA), D1h (speaker on). Its bytes come from the DMA
// channel at 1,000,000 / (256 - time constant) Hz; the end of a block raises
// its IRQ.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/device.h"
#include "pc/dma.h"

namespace pc {

class SoundBlaster : public Device {
 public:
  SoundBlaster(Dma& dma, int dma_channel, std::function<void()> irq);
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  void Advance(Time now) override;
  Time NextEvent() const override;
  // Each sample as it is played, with the card's current rate in Hz.
  std::function<void(uint8_t sample, uint32_t rate)> on_sample;
  uint32_t rate() const;  // from the last time constant; 0 before any
  // (private state added by the implementation)
};

}  // namespace pc
