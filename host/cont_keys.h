// Keys by their place on the keyboard: SDL's scancodes (USB usages) as
// the set-1 scan codes a PC keyboard sends, with the E0 prefix for the
// keys the AT keyboard added (grey arrows and block, right Ctrl and Alt,
// keypad Enter and slash).
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <vector>

namespace host {

// The bytes the keyboard sends for `key` going down (or repeating), or up
// when `release` is set; empty for a key a PC keyboard does not have.
std::vector<uint8_t> SetOneBytes(SDL_Scancode key, bool release);

}  // namespace host
