// cont's keys: the front end's own (Alt+Enter, F11, F12) never reach the
// program, whatever repeats or releases follow them; every other key does,
// as set-1 bytes, a repeat as its make code again.
#include "host/cont_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Command = host::ContInput::Command;

struct Press {
  SDL_Scancode key;
  bool down;
  bool repeat = false;
  bool alt = false;
};

SDL_KeyboardEvent KeyEvent(const Press& p) {
  SDL_KeyboardEvent e{};
  e.type = p.down ? SDL_KEYDOWN : SDL_KEYUP;
  e.state = p.down ? SDL_PRESSED : SDL_RELEASED;
  e.repeat = p.repeat ? 1 : 0;
  e.keysym.scancode = p.key;
  e.keysym.mod = p.alt ? KMOD_LALT : KMOD_NONE;
  return e;
}

TEST(ContInput, FrontEndKeysStayWithTheFrontEnd) {
  constexpr SDL_Scancode kEnter = SDL_SCANCODE_RETURN;
  constexpr Command kNone = Command::kNone, kToggle = Command::kToggleFullScreen;
  struct Case {
    const char* what;
    std::vector<Press> presses;
    std::vector<Command> commands;
    std::vector<std::vector<uint8_t>> bytes;  // what reaches the program
  };
  const Case cases[] = {
      {"Enter alone", {{kEnter, true}, {kEnter, false}}, {kNone, kNone}, {{0x1C}, {0x9C}}},
      {"a held Enter repeats its make code", {{kEnter, true}, {kEnter, true, true}, {kEnter, false}},
       {kNone, kNone, kNone}, {{0x1C}, {0x1C}, {0x9C}}},
      {"Alt+Enter, Alt let go first", {{kEnter, true, false, true}, {kEnter, false}}, {kToggle, kNone}, {}},
      {"Alt+Enter held: its repeats are swallowed until it is let go, then Enter is Enter",
       {{kEnter, true, false, true}, {kEnter, true, true, true}, {kEnter, false}, {kEnter, true}, {kEnter, false}},
       {kToggle, kNone, kNone, kNone, kNone},
       {{0x1C}, {0x9C}}},
      {"F11 once, its repeat and release nothing",
       {{SDL_SCANCODE_F11, true}, {SDL_SCANCODE_F11, true, true}, {SDL_SCANCODE_F11, false}},
       {kToggle, kNone, kNone},
       {}},
      {"F12", {{SDL_SCANCODE_F12, true}, {SDL_SCANCODE_F12, false}}, {Command::kScreenshot, kNone}, {}},
  };
  for (const Case& c : cases) {
    host::ContInput input(nullptr);
    std::vector<Command> commands;
    for (const Press& p : c.presses) commands.push_back(input.Key(KeyEvent(p)));
    EXPECT_EQ(commands, c.commands) << c.what;
    // A release within a tick of its press is held for one tick: two
    // looks a second apart let everything through.
    std::vector<std::vector<uint8_t>> bytes;
    for (const pc::Time now : {pc::kSecond, 2 * pc::kSecond})
      for (const host::ScriptEvent& e : input.Release(now, 18 * pc::kMillisecond)) {
        EXPECT_EQ(e.kind, host::ScriptEvent::Kind::kKeyBytes) << c.what;
        bytes.push_back(e.bytes);
      }
    EXPECT_EQ(bytes, c.bytes) << c.what;
  }
}

}  // namespace
