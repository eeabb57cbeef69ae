// The floor of an SDL program with a window and sound: opens a window of
// cont's size drawn into its own surface (no OpenGL) and the audio device
// with the buffer cont uses, shows one picture every 2 s and otherwise
// sleeps, waking every 50 ms to fetch the window's events. Its CPU time,
// wakeups and system calls over a countdown's length are what cont's are
// measured against (scripts/measure-realtime).
//   usage: sdl-floor [--rate HZ] [--samples N] [--seconds S]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 720;
constexpr Uint32 kPictureEveryMs = 2000;
constexpr Uint32 kWakeEveryMs = 50;

// The device is fed as cont feeds it, from a callback; here with silence.
void Silence(void* userdata, Uint8* stream, int length) {
  std::memset(stream, *static_cast<Uint8*>(userdata), static_cast<size_t>(length));
}

void ShowPicture(SDL_Window* window, int number) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const Uint8 level = static_cast<Uint8>(64 + 16 * (number % 8));
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, level, level / 2, 255 - level));
  SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int argc, char** argv) {
  int rate = 16393, samples = 512;
  double seconds = 21;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--rate")) {
      rate = std::atoi(argv[i + 1]);
    } else if (!std::strcmp(argv[i], "--samples")) {
      samples = std::atoi(argv[i + 1]);
    } else if (!std::strcmp(argv[i], "--seconds")) {
      seconds = std::atof(argv[i + 1]);
    } else {
      std::fprintf(stderr, "usage: sdl-floor [--rate HZ] [--samples N] [--seconds S]\n");
      return 2;
    }
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "sdl-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("sdl-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_RESIZABLE);
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_U8;
  want.channels = 1;
  want.samples = static_cast<Uint16>(samples);
  want.callback = Silence;
  want.userdata = &have.silence;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!window || device == 0) {
    std::fprintf(stderr, "sdl-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_PauseAudioDevice(device, 0);

  const Uint32 start = SDL_GetTicks();
  const Uint32 end = start + static_cast<Uint32>(seconds * 1000);
  int pictures = 0;
  bool quit = false;
  while (!quit && SDL_GetTicks() < end) {
    const Uint32 now = SDL_GetTicks();
    if (now - start >= static_cast<Uint32>(pictures) * kPictureEveryMs) ShowPicture(window, pictures++);
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) quit = true;
    SDL_Delay(kWakeEveryMs);
  }
  SDL_CloseAudioDevice(device);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
