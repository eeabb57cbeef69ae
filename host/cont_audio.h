// The card's sound through SDL. The device is opened at the card's own
// rate and format (8-bit unsigned mono), so with a driver that takes them
// SDL converts nothing; its callback takes the samples from a ring that
// the machine fills as it runs. The ring is the sound's safety margin:
// playing starts once kQueueMs are in it, and the machine, which runs at
// most a few tens of milliseconds ahead of the wall clock, keeps it about
// that full. A callback that finds the ring short while the card plays on
// is an underrun: counted, the rest played as silence, and playing waits
// for a full queue again.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "pc/types.h"

namespace host {

class AudioOut {
 public:
  // The card's rate at the program's usual setting; a card that plays at
  // another rate has the device opened again at that one.
  static constexpr uint32_t kLikelyRate = 16393;
  // The device's own buffer: about this long.
  static constexpr int kDeviceMs = 30;
  // The ring's fill before playing starts.
  static constexpr int kQueueMs = 90;

  // False (with SDL's reason in `error`) when no device could be opened.
  bool Open(std::string& error);
  ~AudioOut();
  // Samples the card played, ending at machine time `now`.
  void Play(const uint8_t* samples, std::size_t count, uint32_t rate, pc::Time now);
  // Waits (a little longer than the queue) until what is in the ring and
  // the device's buffer has been heard, so the end of the tune is not
  // cut; an end signal cuts the wait short.
  void Drain();

  unsigned underruns() const { return underruns_; }
  int device_samples() const { return spec_.samples; }
  int device_rate() const { return spec_.freq; }
  // From the card to the speaker: the device's buffer and the queue the
  // playing starts with. The machine's run-ahead of the wall clock (at most
  // about 20 ms) may add to the queue between two wakeups.
  int latency_ms() const;

 private:
  bool OpenAt(uint32_t rate, std::string& error);
  void Close();
  static void Callback(void* self, Uint8* stream, int length);
  void Fill(uint8_t* out, int length);
  std::size_t Held() const;

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};

  // One writer (Play, the main thread), one reader (the callback, SDL's
  // audio thread): each index is written by one side only.
  static constexpr std::size_t kRingSize = 1 << 16;
  std::array<uint8_t, kRingSize> ring_{};
  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> read_{0};
  std::size_t queue_samples_ = 0;
  // The callback's own: waiting for the queue to fill.
  bool priming_ = true;
  // Set by the callback when it ran short, taken by Play.
  std::atomic<bool> ran_short_{false};
  std::atomic<bool> draining_{false};

  pc::Time last_end_ = -1;  // machine time at the end of the last samples
  unsigned underruns_ = 0;
};

}  // namespace host
