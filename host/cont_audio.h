// The card's sound through SDL. The device is opened at the card's own
// rate and format (8-bit unsigned mono), so with a driver that takes them
// SDL converts nothing; its callback takes the samples from a ring that
// the machine fills as it runs (sound_ring.h), playing once kQueueMs are
// in it.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/sound_ring.h"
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

  unsigned underruns() const { return ring_.underruns(); }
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

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};

  SoundRing ring_;
};

}  // namespace host
