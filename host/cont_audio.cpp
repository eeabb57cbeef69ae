#include "host/cont_audio.h"

namespace host {

bool AudioOut::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  // Twice the card's higher rate is plenty for its 8-bit sound.
  want.freq = 32000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // A 16 ms device buffer, a whole number of milliseconds: SDL's
  // timer-driven drivers (dummy, disk) pace themselves by the buffer's
  // length in whole milliseconds and would otherwise drain the queue
  // faster than the card fills it.
  want.samples = 512;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const uint32_t frame_bytes = SDL_AUDIO_BITSIZE(spec_.format) / 8u * spec_.channels;
  target_bytes_ = static_cast<uint32_t>(spec_.freq) * kQueueMs / 1000u * frame_bytes;
  batch_bytes_ = static_cast<uint32_t>(spec_.freq) * kBatchMs / 1000u * frame_bytes;
  return true;
}

AudioOut::~AudioOut() {
  if (stream_) SDL_FreeAudioStream(stream_);
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioOut::Restream(uint32_t rate) {
  if (stream_) {
    // What the old rate left behind still plays.
    SDL_AudioStreamFlush(stream_);
    Queue();
    SDL_FreeAudioStream(stream_);
  }
  stream_ = SDL_NewAudioStream(AUDIO_U8, 1, static_cast<int>(rate), spec_.format, spec_.channels, spec_.freq);
  stream_rate_ = stream_ ? rate : 0;
  return stream_ != nullptr;
}

void AudioOut::Play(const uint8_t* samples, std::size_t count, uint32_t rate) {
  if (device_ == 0 || count == 0 || rate == 0) return;
  if (rate != stream_rate_ && !Restream(rate)) return;
  if (SDL_AudioStreamPut(stream_, samples, static_cast<int>(count)) != 0) return;
  // The card hands over every millisecond; the device is locked to queue,
  // so that happens only once a few milliseconds have gathered.
  if (SDL_AudioStreamAvailable(stream_) >= static_cast<int>(batch_bytes_)) Queue();
}

void AudioOut::Queue() {
  const int available = SDL_AudioStreamAvailable(stream_);
  if (available <= 0) return;
  if (playing_ && SDL_GetQueuedAudioSize(device_) == 0) {
    ++underruns_;
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
  }
  converted_.resize(static_cast<std::size_t>(available));
  const int got = SDL_AudioStreamGet(stream_, converted_.data(), available);
  if (got > 0) SDL_QueueAudio(device_, converted_.data(), static_cast<uint32_t>(got));
  if (!playing_ && SDL_GetQueuedAudioSize(device_) >= target_bytes_) {
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
  }
}

}  // namespace host
