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
  ring_.Start(rate, spec_.samples, static_cast<std::size_t>(rate) * kQueueMs / 1000);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOut::Close() {
  SDL_CloseAudioDevice(device_);  // the callback has returned for good
  device_ = 0;
}

int AudioOut::latency_ms() const {
  if (spec_.freq <= 0) return 0;
  return (spec_.samples * 1000 + spec_.freq / 2) / spec_.freq + kQueueMs;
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
  ring_.Put(samples, count, rate, now);
}

void AudioOut::Callback(void* self, Uint8* stream, int length) {
  auto& out = *static_cast<AudioOut*>(self);
  out.ring_.Take(stream, static_cast<std::size_t>(length), out.spec_.silence, SoundRing::Clock::now());
}

void AudioOut::Drain() {
  if (device_ == 0) return;
  ring_.Drain();
  const Uint32 rate = static_cast<Uint32>(spec_.freq);
  const Uint32 buffer_ms = static_cast<Uint32>(spec_.samples) * 1000 / rate + 1;
  const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(ring_.Held() * 1000 / rate) + 2 * buffer_ms;
  // An end signal cuts it short: the program has ended, the process
  // should too.
  while (ring_.Held() > 0 && SDL_GetTicks() < deadline && !SignalArrived()) SDL_Delay(buffer_ms / 2);
  // What the callback took last is still in SDL's and the driver's
  // buffers, about a device buffer each.
  if (!SignalArrived()) SDL_Delay(2 * buffer_ms);
}

}  // namespace host
