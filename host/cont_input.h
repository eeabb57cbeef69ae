// How cont turns what SDL reports into the machine's input: the keyboard
// as set-1 scan code bytes, the first gamepad as the stick and its four
// buttons, the mouse as the driver's position, the close request; each
// held back by the tap hold (tap_hold.h) until the program's timer can
// see it.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "host/replay_script.h"
#include "host/tap_hold.h"
#include "pc/types.h"

namespace host {

class ContInput {
 public:
  // `pad` may be null; when not, its whole state is read at once.
  explicit ContInput(SDL_GameController* pad);

  // The front end's own keys, which never reach the program: Alt+Enter and
  // F11 switch full screen, F12 takes a screenshot.
  enum class Command { kNone, kToggleFullScreen, kScreenshot };
  Command Key(const SDL_KeyboardEvent& key);
  // The mouse at (x, y) in the driver's coordinates.
  void Mouse(int16_t x, int16_t y);
  // An axis or button event of the pad.
  void PadEvent(const SDL_Event& event);
  void Close();

  // The input that may reach the machine at `now`, `tick` being one
  // period of the program's timer interrupt.
  std::vector<ScriptEvent> Release(pc::Time now, pc::Time tick) { return hold_.Release(now, tick); }

 private:
  void PadChanged();

  SDL_GameController* pad_;
  TapHold hold_;
  ScriptEvent pad_state_;  // the pad as its events have told it so far
  bool enter_swallowed_ = false;  // the Enter of Alt+Enter, until it is let go
};

}  // namespace host
