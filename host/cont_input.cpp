/*
 * Turns SDL's reports into ScriptEvents and puts them into hold_, from which Release hands them
 * out. A key becomes either scan code bytes or, when it is one of the front end's own, a command
 * for the caller. The pad is kept as a running state that is queued whole after a change, so an
 * event for one axis still carries the other axis and the buttons.
 */
#include "host/cont_input.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "host/cont_keys.h"

namespace host {
namespace {

// The pad's buttons as the joystick's buttons 1-4.
constexpr SDL_GameControllerButton kPadButtons[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                    SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};

// The full axis range becomes 0 to 100: -32768 gives 0, 0 gives 50 and 32767 gives 100.
uint8_t AxisToStick(int16_t value) { return static_cast<uint8_t>((int32_t{value} + 32768) * 100 / 65535); }

}  // namespace

ContInput::ContInput(SDL_GameController* pad) : pad_(pad) {
  if (pad_) PadChanged();
}

ContInput::Command ContInput::Key(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  const SDL_Scancode code = key.keysym.scancode;
  // Once Alt+Enter is taken, its repeats and its release are swallowed too, even when Alt is let
  // go first, so the program gets no release without a press. A repeat cannot start it: pressing
  // Alt while Enter is already held does not switch the screen.
  if (code == SDL_SCANCODE_RETURN && (enter_swallowed_ || (down && !key.repeat && (key.keysym.mod & KMOD_ALT)))) {
    const Command command = enter_swallowed_ ? Command::kNone : Command::kToggleFullScreen;
    enter_swallowed_ = down;
    return command;
  }
  if (code == SDL_SCANCODE_F11) return down && !key.repeat ? Command::kToggleFullScreen : Command::kNone;
  if (code == SDL_SCANCODE_F12) return down && !key.repeat ? Command::kScreenshot : Command::kNone;
  // A repeat is the keyboard's typematic make code, sent again.
  ScriptEvent bytes;
  bytes.kind = ScriptEvent::Kind::kKeyBytes;
  bytes.bytes = SetOneBytes(code, !down);
  hold_.Add(std::move(bytes));
  return Command::kNone;
}

void ContInput::Mouse(int16_t x, int16_t y) {
  ScriptEvent mouse;
  mouse.kind = ScriptEvent::Kind::kMouse;
  mouse.x = x;
  mouse.y = y;
  hold_.Add(mouse);
}

void ContInput::Close() {
  ScriptEvent close;
  close.kind = ScriptEvent::Kind::kClose;
  hold_.Add(close);
}

void ContInput::PadChanged() {
  pad_state_.kind = ScriptEvent::Kind::kJoy;
  pad_state_.x = AxisToStick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
  pad_state_.y = AxisToStick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
  pad_state_.buttons = 0;
  for (int i = 0; i < 4; ++i)
    if (SDL_GameControllerGetButton(pad_, kPadButtons[i]))
      pad_state_.buttons = static_cast<uint8_t>(pad_state_.buttons | 1 << i);
  hold_.Add(pad_state_);
}

// One event at a time: the pad's state read now would miss a button
// pressed and let go between two looks at the events.
void ContInput::PadEvent(const SDL_Event& event) {
  if (!pad_) return;
  if (event.type == SDL_CONTROLLERAXISMOTION) {
    if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
      pad_state_.x = AxisToStick(event.caxis.value);
    } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
      pad_state_.y = AxisToStick(event.caxis.value);
    } else {
      // Another axis changes nothing in the state, so nothing is queued.
      return;
    }
  } else {
    const auto* button = std::find(std::begin(kPadButtons), std::end(kPadButtons), event.cbutton.button);
    if (button == std::end(kPadButtons)) return;
    const auto bit = static_cast<uint8_t>(1 << (button - std::begin(kPadButtons)));
    // With A and X held the state is 5; pressing B makes it 7, and letting A go then leaves 6.
    pad_state_.buttons =
        static_cast<uint8_t>(event.cbutton.state == SDL_PRESSED ? pad_state_.buttons | bit : pad_state_.buttons & ~bit);
  }
  hold_.Add(pad_state_);
}

}  // namespace host
