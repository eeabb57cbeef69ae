// cont's gamepad path, end to end inside this process: SDL's virtual
// joystick stands in for a pad, cont's own front end (paced, with no
// window and no sound) hands it to the machine while the whole program
// runs, and the recording of that run replays to the same end.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "host/card_placement.h"
#include "host/cont_front_end.h"
#include "host/cont_pad.h"
#include "host/psf_font.h"
#include "host/replay_script.h"
#include "host/session_record.h"
#include "input/input.h"
#include "input/input_internal.h"
#include "pc/machine.h"
#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr pc::Time kMs = pc::kMillisecond;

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

TEST(ContPadTest, StickMovesTheEmulatedStickAndButtonAContinues) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "game");
  test::WriteGameFolder(dir / "game");
  std::filesystem::copy(dir / "game", dir / "copy", std::filesystem::copy_options::recursive);

  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_GameController* pad = host::OpenFirstPad();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);

  const host::PsfFont no_font;
  host::SessionRecord record;
  std::string error;
  ASSERT_TRUE(record.Open(dir / "pad.txt", "cont", {"-RUN"}, error)) << error;
  pc::MachineConfig config;
  config.directory = dir / "game";
  config.args = {"-RUN"};
  host::PlaceCardFromConfig(config.directory, config);
  pc::Machine machine(config);
  pc::AttachStick(machine);
  host::ContFrontEnd cont(machine, nullptr, nullptr, pad, no_font, host::ContFrontEnd::Clock::now(), &record);
  PadPlayer player(cont, joystick);
  machine.SetFrontEnd(&player);
  const int code = machine.Run(ContinueScreen);
  machine.SetFrontEnd(nullptr);
  SDL_GameControllerClose(pad);
  SDL_JoystickDetachVirtual(index);
  SDL_Quit();

  EXPECT_EQ(code, 10);
  EXPECT_EQ(test::ReadBytes(dir / "game" / "ZUNKO.CFG")[29], test::GameFolder{}.credits - 1);
  // The program's own reading of the port: the stick pushed right reads
  // longer than the centre it calibrated.
  EXPECT_GT(player.centre_x, 0);
  EXPECT_GT(player.right_x, player.centre_x * 3 / 2) << player.centre_x;

  // What reached the machine: the stick right and back, and button 1 down
  // for a whole tick although the tap was shorter.
  const std::string recorded = test::ReadText(dir / "pad.txt");
  host::Script script;
  ASSERT_TRUE(host::ParseScript(recorded, script, error)) << error;
  EXPECT_NE(recorded.find(" joy 100 50 0\n"), std::string::npos) << recorded;
  pc::Time pressed = -1, released = -1;
  for (const host::ScriptEvent& event : script.events) {
    if (event.kind != host::ScriptEvent::Kind::kJoy) continue;
    if (event.buttons == 1 && pressed < 0) pressed = event.time;
    if (event.buttons == 0 && pressed >= 0 && released < 0) released = event.time;
  }
  ASSERT_GE(pressed, 0) << recorded;
  EXPECT_GE(released - pressed, 18 * kMs) << recorded;
  const auto replayed = test::RunReplay(dir / "copy", {"--script", (dir / "pad.txt").string(), "--", "-RUN"});
  EXPECT_EQ(replayed.exit_code, 10) << replayed.err;
  EXPECT_EQ(test::ReadBytes(dir / "copy" / "ZUNKO.CFG"), test::ReadBytes(dir / "game" / "ZUNKO.CFG"));
}

}  // namespace
