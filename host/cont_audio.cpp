#include "host/cont_audio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/cont_signals.h"

namespace host {

bool AudioOut::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (!OpenAt(kLikelyRate, error)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

AudioOut::~AudioOut() {
  if (device_ == 0) return;
  Close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOut::OpenAt(uint32_t rate, std::string& error) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(rate);
  want.format = AUDIO_U8;
  want.channels = 1;
  // A power of two, as SDL's drivers like it, nearest the wanted length.
  Uint16 samples = 1;
  while (samples * 3000 < rate * kDeviceMs * 2) samples = static_cast<Uint16>(samples * 2);
  want.samples = samples;
  want.callback = Callback;
  want.userdata = this;
  // Where the driver wants another format, rate or buffer, SDL converts.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  queue_samples_ = static_cast<std::size_t>(rate) * kQueueMs / 1000;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOut::Close() {
  SDL_CloseAudioDevice(device_);  // the callback has returned for good
  device_ = 0;
  written_ = 0;
  read_ = 0;
  priming_ = true;
  ran_short_ = false;
  last_end_ = -1;
}

int AudioOut::latency_ms() const {
  if (spec_.freq <= 0) return 0;
  return (spec_.samples * 1000 + spec_.freq / 2) / spec_.freq + kQueueMs;
}

std::size_t AudioOut::Held() const {
  return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

void AudioOut::Play(const uint8_t* samples, std::size_t count, uint32_t rate, pc::Time now) {
  if (device_ == 0 || count == 0 || rate == 0) return;
  if (rate != static_cast<uint32_t>(spec_.freq)) {
    std::string error;
    Close();
    if (!OpenAt(rate, error)) {
      std::fprintf(stderr, "cont: no audio device at %u Hz (%s), running without sound\n", rate, error.c_str());
      return;
    }
  }
  // The ring ran dry while the card was playing on without a pause: the
  // device missed samples that were due.
  const pc::Time start = now - static_cast<pc::Time>(count) * pc::kSecond / rate;
  const bool card_played_on = last_end_ >= 0 && start - last_end_ < pc::kMillisecond;
  last_end_ = now;
  if (ran_short_.exchange(false, std::memory_order_acq_rel) && card_played_on) ++underruns_;

  // A ring that is full (the device has stopped taking) drops the newest.
  const std::size_t written = written_.load(std::memory_order_relaxed);
  const std::size_t room = kRingSize - (written - read_.load(std::memory_order_acquire));
  const std::size_t n = std::min(count, room);
  const std::size_t at = written % kRingSize;
  const std::size_t first = std::min(n, kRingSize - at);
  std::memcpy(ring_.data() + at, samples, first);
  std::memcpy(ring_.data(), samples + first, n - first);
  written_.store(written + n, std::memory_order_release);
}

void AudioOut::Callback(void* self, Uint8* stream, int length) {
  static_cast<AudioOut*>(self)->Fill(stream, length);
}

void AudioOut::Fill(uint8_t* out, int length) {
  const std::size_t want = static_cast<std::size_t>(length);
  const std::size_t read = read_.load(std::memory_order_relaxed);
  const std::size_t held = written_.load(std::memory_order_acquire) - read;
  if (priming_ && held < queue_samples_ && !draining_.load(std::memory_order_relaxed)) {
    std::memset(out, spec_.silence, want);
    return;
  }
  priming_ = false;
  const std::size_t n = std::min(held, want);
  const std::size_t at = read % kRingSize;
  const std::size_t first = std::min(n, kRingSize - at);
  std::memcpy(out, ring_.data() + at, first);
  std::memcpy(out + first, ring_.data(), n - first);
  read_.store(read + n, std::memory_order_release);
  if (n < want) {
    std::memset(out + n, spec_.silence, want - n);
    ran_short_.store(true, std::memory_order_release);
    priming_ = true;
  }
}

void AudioOut::Drain() {
  if (device_ == 0) return;
  draining_ = true;
  const Uint32 rate = static_cast<Uint32>(spec_.freq);
  const Uint32 buffer_ms = static_cast<Uint32>(spec_.samples) * 1000 / rate + 1;
  const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(Held() * 1000 / rate) + 2 * buffer_ms;
  // An end signal cuts it short: the program has ended, the process
  // should too.
  while (Held() > 0 && SDL_GetTicks() < deadline && !SignalArrived()) SDL_Delay(buffer_ms / 2);
  // What the callback took last is still in SDL's and the driver's
  // buffers, about a device buffer each.
  if (!SignalArrived()) SDL_Delay(2 * buffer_ms);
}

}  // namespace host
