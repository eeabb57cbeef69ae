#include "host/sound_ring.h"

#include <algorithm>
#include <cstring>

namespace host {

void SoundRing::Start(uint32_t rate, std::size_t device_samples, std::size_t queue_samples) {
  written_ = 0;
  read_ = 0;
  rate_ = rate;
  device_samples_ = device_samples;
  queue_samples_ = queue_samples;
  priming_ = true;
  ran_short_ = false;
  last_end_ = -1;
}

std::size_t SoundRing::Held() const {
  return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

void SoundRing::Put(const uint8_t* samples, std::size_t count, uint32_t rate, pc::Time now) {
  if (count == 0 || rate == 0) return;
  // Only while the card plays on without a pause is a shortfall a miss.
  const pc::Time start = now - static_cast<pc::Time>(count) * pc::kSecond / rate;
  const bool card_played_on = last_end_ >= 0 && start - last_end_ < pc::kMillisecond;
  last_end_ = now;
  if (ran_short_.exchange(false, std::memory_order_acq_rel) && card_played_on) ++underruns_;

  const std::size_t written = written_.load(std::memory_order_relaxed);
  const std::size_t room = kSize - (written - read_.load(std::memory_order_acquire));
  const std::size_t n = std::min(count, room);
  const std::size_t at = written % kSize;
  const std::size_t first = std::min(n, kSize - at);
  std::memcpy(ring_.data() + at, samples, first);
  std::memcpy(ring_.data(), samples + first, n - first);
  written_.store(written + n, std::memory_order_release);
}

void SoundRing::Take(uint8_t* out, std::size_t length, uint8_t silence, Clock::time_point now) {
  const std::size_t read = read_.load(std::memory_order_relaxed);
  const std::size_t held = written_.load(std::memory_order_acquire) - read;
  if (priming_ && held < queue_samples_ && !draining_.load(std::memory_order_relaxed)) {
    std::memset(out, silence, length);
    return;
  }
  if (priming_) {
    priming_ = false;
    playing_since_ = now;
    taken_since_ = 0;
  }
  const std::size_t n = std::min(held, length);
  const std::size_t at = read % kSize;
  const std::size_t first = std::min(n, kSize - at);
  std::memcpy(out, ring_.data() + at, first);
  std::memcpy(out + first, ring_.data(), n - first);
  read_.store(read + n, std::memory_order_release);
  taken_since_ += length;
  if (n < length) {
    std::memset(out + n, silence, length - n);
    // What the wall clock lets a device take by now: the samples since
    // playing began, one buffer it asks for ahead of playing it, and one
    // more for the jitter of its callbacks. A device that took more runs
    // fast (SDL's dummy driver waits whole milliseconds, 31 for 31.23):
    // the samples it lacks were not due yet, and the machine, paced to the
    // wall clock, was on time.
    const auto elapsed_us = std::chrono::duration_cast<std::chrono::microseconds>(now - playing_since_).count();
    const uint64_t allowed = static_cast<uint64_t>(std::max<int64_t>(elapsed_us, 0)) * rate_ / 1'000'000 +
                             2 * device_samples_;
    if (taken_since_ <= allowed) ran_short_.store(true, std::memory_order_release);
    priming_ = true;
  }
}

}  // namespace host
