// cont's gamepad path, as a program of its own for the host tests to run:
// SDL's virtual joystick stands in for a pad, and cont's own front end
// (paced, with no window and no sound) hands it to the machine while the
// whole program runs in the current directory, recording the input.
//
//   cont-pad-session RECORDING
//
// Exits with the program's exit code, after one line on standard output:
// the stick's X reading as the program calibrated its centre, then with
// the stick pushed right ("centre <x> right <x>"). 125 when the pad could
// not be set up.
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "host/card_placement.h"
#include "host/cont_front_end.h"
#include "host/cont_pad.h"
#include "host/psf_font.h"
#include "host/session_record.h"
#include "input/input_internal.h"
#include "pc/machine.h"

namespace {

constexpr pc::Time kMs = pc::kMillisecond;
constexpr int kNoPad = 125;

// Moves the virtual pad at set machine times and reads what the program
// made of it; everything else is cont's front end.
class PadPlayer : public pc::FrontEnd {
 public:
  PadPlayer(host::ContFrontEnd& cont, SDL_Joystick* pad) : cont_(cont), pad_(pad) {}
  void OnFrame(const pc::DisplayFrame& frame, pc::Time now) override { cont_.OnFrame(frame, now); }
  void OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time now) override {
    cont_.OnSamples(samples, count, rate, now);
  }
  void OnSync(pc::Time now) override {
    if (step_ == 0 && now >= 1400 * kMs) {
      centre_x = JoyX;
      SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
      ++step_;
    } else if (step_ == 1 && now >= 1800 * kMs) {
      right_x = JoyX;
      SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, 0);
      ++step_;
    } else if (step_ == 2 && now >= 2500 * kMs) {
      // A tap of 12 ms, shorter than a tick of the program's timer, and
      // between two looks of the front end at its events: a real pad's
      // driver queues both edges, as the updates here do.
      SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, 1);
      SDL_JoystickUpdate();
      ++step_;
    } else if (step_ == 3 && now >= 2512 * kMs) {
      SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, 0);
      SDL_JoystickUpdate();
      ++step_;
    }
    cont_.OnSync(now);
  }

  uint16_t centre_x = 0, right_x = 0;

 private:
  host::ContFrontEnd& cont_;
  SDL_Joystick* pad_;
  int step_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cont-pad-session RECORDING\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "cont-pad-session: %s\n", SDL_GetError());
    return kNoPad;
  }
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_GameController* pad = index >= 0 ? host::OpenFirstPad() : nullptr;
  if (!pad) {
    std::fprintf(stderr, "cont-pad-session: no virtual pad: %s\n", SDL_GetError());
    return kNoPad;
  }

  const host::PsfFont no_font;
  host::SessionRecord record;
  std::string error;
  if (!record.Open(argv[1], "cont", {"-RUN"}, error)) {
    std::fprintf(stderr, "cont-pad-session: %s\n", error.c_str());
    return kNoPad;
  }
  pc::MachineConfig config;
  config.args = {"-RUN"};
  host::PlaceCardFromConfig(config.directory, config);
  pc::Machine machine(config);
  pc::AttachStick(machine);
  host::ContFrontEnd cont(machine, nullptr, nullptr, pad, no_font, host::ContFrontEnd::Clock::now(), &record);
  PadPlayer player(cont, SDL_GameControllerGetJoystick(pad));
  machine.SetFrontEnd(&player);
  const int code = machine.Run(ContinueScreen);
  machine.SetFrontEnd(nullptr);
  SDL_GameControllerClose(pad);
  SDL_JoystickDetachVirtual(index);
  SDL_Quit();
  std::printf("centre %u right %u\n", unsigned{player.centre_x}, unsigned{player.right_x});
  return code;
}
