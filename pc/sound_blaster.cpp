// Sound Blaster DSP (offset = port - base), version 2.01:
//
//   off  R/W  register
//   06h  W    reset: 1 raises the reset line, 0 drops it; held high for
//             at least 3 us, about 100 us later the DSP answers AAh at
//             the read data port
//   0Ah  R    read data (reset answer, version bytes)
//   0Ch  W    command or data byte
//        R    bit 7: busy, the DSP is not ready for the next byte
//   0Eh  R    bit 7: read data available; the read acknowledges the
//             DSP's 8-bit interrupt
//
//   command      data bytes        action
//   10h          sample            direct output (not used: ignored)
//   14h          length-1 lo, hi   8-bit single-cycle DMA output of length
//                                  bytes, interrupt at the end
//   40h          time constant tc  sample rate 1,000,000 / (256 - tc) Hz
//   D0h          -                 halt DMA
//   D1h / D3h    -                 speaker on / off
//   E1h          -                 version: two bytes, major then minor
//
// One sample is fetched from the DMA channel per sample period. A masked
// channel holds the DSP until it is unmasked.
#include "pc/sound_blaster.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {

namespace {

constexpr uint8_t kResetAnswer = 0xAA;
constexpr uint8_t kVersionMajor = 2;
constexpr uint8_t kVersionMinor = 1;
constexpr uint8_t kSilence = 0x80;

}  // namespace

SoundBlaster::SoundBlaster(Dma& dma, int dma_channel, std::function<void()> irq)
    : dma_(dma), dma_channel_(dma_channel), irq_(std::move(irq)) {}

// Each access first plays what is due, so that the samples come from the
// arena as it is at their time and the reset answer and busy bit are current.
uint8_t SoundBlaster::Read(uint16_t offset) {
  RunUntil(Now());
  switch (offset) {
    case 0x0A:
      if (!read_data_.empty()) {
        last_read_ = read_data_.front();
        read_data_.pop_front();
      }
      return last_read_;
    case 0x0C:
      return now_ < busy_until_ ? 0xFF : 0x7F;
    case 0x0E:
      irq_line_ = false;
      return read_data_.empty() ? 0x7F : 0xFF;
    default:
      return 0xFF;
  }
}

void SoundBlaster::Write(uint16_t offset, uint8_t value) {
  RunUntil(Now());
  if (offset == 0x06) {
    if (value & 1) {
      // The reset aborts whatever the DSP was doing.
      if (!reset_high_) reset_raised_ = now_;
      reset_high_ = true;
      reset_answer_ = kNever;
      read_data_.clear();
      args_needed_ = args_have_ = 0;
      playing_ = stalled_ = false;
      speaker_ = false;
      irq_line_ = false;
    } else if (reset_high_) {
      reset_high_ = false;
      if (now_ - reset_raised_ >= kResetPulse) {
        reset_answer_ = now_ + kResetTime;
        Reschedule();
      }
    }
    return;
  }
  if (offset != 0x0C) return;
  busy_until_ = now_ + kBusyTime;
  if (reset_high_) return;
  Command(value);
}

void SoundBlaster::Command(uint8_t value) {
  if (args_needed_ > 0) {
    args_[args_have_++] = value;
    if (args_have_ < args_needed_) return;
    args_needed_ = args_have_ = 0;
    switch (command_) {
      case 0x40:
        time_constant_ = args_[0];
        have_time_constant_ = true;
        Reschedule();  // a block under way ends at the new rate
        break;
      case 0x14:
        StartBlock(static_cast<uint16_t>(args_[0] | (args_[1] << 8)));
        break;
      default:
        break;
    }
    return;
  }
  command_ = value;
  switch (value) {
    case 0x10:
    case 0x40:
      args_needed_ = 1;
      break;
    case 0x14:
      args_needed_ = 2;
      break;
    case 0xD0:
      playing_ = false;
      break;
    case 0xD1:
      speaker_ = true;
      break;
    case 0xD3:
      speaker_ = false;
      break;
    case 0xE1:
      read_data_.push_back(kVersionMajor);
      read_data_.push_back(kVersionMinor);
      break;
    default:
      break;
  }
}

void SoundBlaster::StartBlock(uint16_t length) {
  playing_ = true;
  stalled_ = false;
  block_start_ = now_;
  block_length_ = uint32_t{length} + 1;
  fetched_ = 0;
  Reschedule();
}

// The sample period is a whole number of microseconds, so every fetch time
// is exact. Before any time constant the DSP runs at its power-on rate,
// time constant 0.
Time SoundBlaster::FetchTime(uint32_t index) const {
  const Time period = (256 - time_constant_) * kMicrosecond;
  return block_start_ + Time{index + 1} * period;
}

void SoundBlaster::RunUntil(Time now) {
  now_ = now;
  if (reset_answer_ <= now_) {
    reset_answer_ = kNever;
    read_data_.clear();
    read_data_.push_back(kResetAnswer);
  }
  const uint32_t sample_rate = 1'000'000 / (256u - time_constant_);
  // Played samples collect here and go out in runs.
  std::array<uint8_t, 512> run;
  size_t in_run = 0;
  const auto flush = [&] {
    if (in_run != 0 && on_samples) on_samples(run.data(), in_run, sample_rate);
    in_run = 0;
  };
  if (playing_ && stalled_) {
    // Look again now; when the channel is back, the sample clock resumes
    // from this moment.
    uint8_t byte = 0;
    if (dma_.Transfer(dma_channel_, byte)) {
      stalled_ = false;
      block_start_ = now_ - (FetchTime(fetched_) - block_start_);
      Reschedule();
      run[in_run++] = speaker_ ? byte : kSilence;
      ++fetched_;
      EndOfBlock();
    }
  }
  while (playing_ && !stalled_) {
    // Every sample whose fetch time has come, in one run from the channel.
    const Time period = (256 - time_constant_) * kMicrosecond;
    const Time due = (now_ - block_start_) / period;  // samples 0 .. due-1 are due
    const uint32_t target = static_cast<uint32_t>(std::min<Time>(due, block_length_));
    if (target <= fetched_) break;
    const uint16_t want = static_cast<uint16_t>(
        std::min<uint32_t>(target - fetched_, static_cast<uint32_t>(run.size() - in_run)));
    const uint16_t got = dma_.Transfer(dma_channel_, run.data() + in_run, want);
    if (!speaker_) std::fill_n(run.data() + in_run, got, kSilence);
    in_run += got;
    fetched_ += got;
    if (got < want) {
      stalled_ = true;  // looks again one sample period from now
      Reschedule();
    }
    if (in_run == run.size()) flush();
    EndOfBlock();
  }
  flush();
}

void SoundBlaster::EndOfBlock() {
  if (fetched_ != block_length_) return;
  playing_ = false;
  if (!irq_line_) {
    irq_line_ = true;
    if (irq_) irq_();
  }
}

Time SoundBlaster::NextEvent() const {
  Time next = reset_answer_;
  if (playing_) {
    // While stalled, look again one sample period later.
    const Time block_event = stalled_ ? now_ + (256 - time_constant_) * kMicrosecond
                                      : FetchTime(block_length_ - 1);
    if (block_event < next) next = block_event;
  }
  return next;
}

uint32_t SoundBlaster::rate() const {
  return have_time_constant_ ? 1'000'000u / (256u - time_constant_) : 0;
}

bool SoundBlaster::speaker_on() const { return speaker_; }
bool SoundBlaster::playing() const { return playing_; }

}  // namespace pc
