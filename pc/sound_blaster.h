// Sound Blaster DSP at a base port (offset = port - base): reset (6), read
// data (0Ah), write command/data and busy bit (0Ch), data available and IRQ
// acknowledge (0Eh). Commands 40h (time constant), 14h (8-bit single-cycle
// DMA output), D0h (halt DMA), D1h (speaker on). Its bytes come from the DMA
// channel at 1,000,000 / (256 - time constant) Hz; the end of a block raises
// its IRQ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "pc/device.h"
#include "pc/dma.h"

namespace pc {

class SoundBlaster : public TimedDevice {
 public:
  SoundBlaster(Dma& dma, int dma_channel, std::function<void()> irq);
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  Time NextEvent() const override;
  // The samples played since the last call, in order, with the card's
  // rate in Hz; handed over in runs (at most one Advance's worth), since a
  // call per sample would cost more than playing it.
  std::function<void(const uint8_t* samples, size_t count, uint32_t rate)> on_samples;
  uint32_t rate() const;  // from the last time constant; 0 before any
  bool speaker_on() const;
  bool playing() const;    // a DMA block is under way (not halted)

  // The DSP answers a reset this long after the reset line falls, when
  // the line was high for at least kResetPulse; a shorter pulse resets
  // nothing and is never answered.
  static constexpr Time kResetTime = 100 * kMicrosecond;
  static constexpr Time kResetPulse = 3 * kMicrosecond;
  // The write port reads busy this long after each write.
  static constexpr Time kBusyTime = 3 * kMicrosecond;

 private:
  void RunUntil(Time now) override;
  // The block is played out: stop and raise the line.
  void EndOfBlock();
  void Command(uint8_t value);
  void StartBlock(uint16_t length);
  Time FetchTime(uint32_t index) const;

  Dma& dma_;
  int dma_channel_;
  std::function<void()> irq_;
  Time now_ = 0;  // what the DSP has played up to
  // Reset line and its answer.
  bool reset_high_ = false;
  Time reset_raised_ = 0;
  Time reset_answer_ = kNever;
  std::deque<uint8_t> read_data_;  // bytes waiting at the read data port
  uint8_t last_read_ = 0xFF;       // what the read data port repeats when empty
  Time busy_until_ = 0;
  // Command in progress: the command byte and the data bytes it still needs.
  uint8_t command_ = 0;
  uint8_t args_needed_ = 0;
  uint8_t args_[2] = {};
  uint8_t args_have_ = 0;
  uint8_t time_constant_ = 0;
  bool have_time_constant_ = false;
  bool speaker_ = false;
  // The DMA block: sample i of it is fetched at block_start_ + (i + 1) *
  // period; the last fetch ends the block.
  bool playing_ = false;
  Time block_start_ = 0;
  uint32_t block_length_ = 0;
  uint32_t fetched_ = 0;
  bool stalled_ = false;
  bool irq_line_ = false;  // raised at the end of a block until acknowledged
};

}  // namespace pc
