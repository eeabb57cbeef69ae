// The timed input of a cont-replay run: one event a line,
// "<seconds> <event>", '#' starting a comment. cont --record writes it,
// cont-replay --script reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/types.h"

namespace host {

struct ScriptEvent {
  enum class Kind : uint8_t { kKeyBytes, kJoy, kMouse, kClose };
  pc::Time time = 0;
  Kind kind = Kind::kClose;
  std::vector<uint8_t> bytes;  // kKeyBytes: scan code bytes, E0 prefix included
  int16_t x = 0, y = 0;        // kJoy: 0..100 each; kMouse: driver units
  uint8_t buttons = 0;         // kJoy: bit 0 = button 1
  int line = 0;                // where it was written
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order; equal times keep their order
  bool uses_joystick = false;
};

// Parses the whole text of a script. On a bad line returns false with
// `error` naming the line and what is wrong with it.
bool ParseScript(const std::string& text, Script& script, std::string& error);

// One event as a line of a script, without the line end; ParseScript reads
// it back as the same event at the same time.
std::string FormatScriptEvent(const ScriptEvent& event);

}  // namespace host
