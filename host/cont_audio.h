// The card's sound through SDL: the 8-bit unsigned mono samples the
// emulated card plays are converted by SDL's own audio stream to the
// device's format and rate and queued on the device, which starts once
// kQueueMs are waiting; with the device's own short buffer that makes
// about 50 ms from the card to the speaker. A queue that runs dry while
// the card is still playing is an underrun: counted, and the device waits
// for a full queue again. The card's samples are gathered in the stream
// for a few milliseconds before they are queued.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class AudioOut {
 public:
  // False (with SDL's reason in `error`) when no device could be opened.
  bool Open(std::string& error);
  ~AudioOut();
  void Play(const uint8_t* samples, std::size_t count, uint32_t rate);
  unsigned underruns() const { return underruns_; }

  static constexpr int kQueueMs = 34;
  static constexpr int kBatchMs = 4;  // gathered before they go to the device

 private:
  bool Restream(uint32_t rate);
  // Moves what the stream has converted to the device's queue.
  void Queue();

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  SDL_AudioStream* stream_ = nullptr;
  uint32_t stream_rate_ = 0;
  uint32_t target_bytes_ = 0;  // kQueueMs of device data
  uint32_t batch_bytes_ = 0;   // kBatchMs of device data
  bool playing_ = false;
  unsigned underruns_ = 0;
  std::vector<uint8_t> converted_;
};

}  // namespace host
