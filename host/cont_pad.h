// The first gamepad, as cont's joystick: opened once at the start, as the
// program looks for a stick only then.
#pragma once

#include <SDL2/SDL.h>

namespace host {

// Null when there is none (and SDL then watches for none).
SDL_GameController* OpenFirstPad();

}  // namespace host
