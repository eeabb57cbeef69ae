// The ring between the machine, which hands over the card's samples as it
// runs (one writer), and the sound device's callback on SDL's audio thread,
// which takes them (one reader). It is the sound's safety margin: playing
// starts once a queue's worth is in it, and the machine, paced to the wall
// clock, keeps it about that full. A callback that finds it short plays
// silence for the rest and playing waits for a full queue again; when the
// samples it lacked were due, by the wall clock, while the card played on,
// that is an underrun, a gap the player hears.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "pc/types.h"

namespace host {

class SoundRing {
 public:
  using Clock = std::chrono::steady_clock;

  // Empties the ring for samples at `rate`, taken by a device whose own
  // buffer holds `device_samples`; playing starts at `queue_samples`.
  void Start(uint32_t rate, std::size_t device_samples, std::size_t queue_samples);

  // The machine's side: samples the card played, ending at machine time
  // `now`. A ring that is full (the device has stopped taking) drops the
  // newest.
  void Put(const uint8_t* samples, std::size_t count, uint32_t rate, pc::Time now);
  std::size_t Held() const;
  // From now on the last samples play without waiting for a full queue.
  void Drain() { draining_.store(true, std::memory_order_relaxed); }
  unsigned underruns() const { return underruns_; }

  // The device's side, at wall-clock time `now`: `length` samples into
  // `out`, `silence` where there are none.
  void Take(uint8_t* out, std::size_t length, uint8_t silence, Clock::time_point now);

 private:
  static constexpr std::size_t kSize = 1 << 16;
  std::array<uint8_t, kSize> ring_{};
  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> read_{0};
  uint32_t rate_ = 0;
  std::size_t device_samples_ = 0;
  std::size_t queue_samples_ = 0;
  std::atomic<bool> draining_{false};

  // The device side's own.
  bool priming_ = true;
  Clock::time_point playing_since_{};
  uint64_t taken_since_ = 0;  // samples the device took since then
  // Set by the device side when it ran short of due samples, taken by Put.
  std::atomic<bool> ran_short_{false};

  // The machine side's own.
  pc::Time last_end_ = -1;  // machine time at the end of the last samples
  unsigned underruns_ = 0;
};

}  // namespace host
