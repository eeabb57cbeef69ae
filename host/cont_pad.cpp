#include "host/cont_pad.h"

namespace host {

SDL_GameController* OpenFirstPad() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* pad = SDL_GameControllerOpen(i)) return pad;
  // The program looks for a stick only at its start, so a pad plugged in
  // later is of no use; without the subsystem SDL need not watch for one.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  return nullptr;
}

}  // namespace host
