/*
 * Hands one ScriptEvent to the machine through the front-end call for its kind: key bytes go in
 * singly, in order, and joystick positions are narrowed to 8 bits while mouse positions are not.
 */
#include "host/apply_event.h"

#include "pc/front_end.h"

namespace host {

void ApplyEvent(pc::Machine& machine, const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::kKeyBytes:
      for (const uint8_t byte : event.bytes) pc::PushKeyByte(machine, byte);
      break;
    case ScriptEvent::Kind::kJoy:
      pc::SetStick(machine, static_cast<uint8_t>(event.x), static_cast<uint8_t>(event.y), event.buttons);
      break;
    case ScriptEvent::Kind::kMouse:
      pc::MoveMouse(machine, event.x, event.y);
      break;
    case ScriptEvent::Kind::kClose:
      pc::RequestClose(machine);
      break;
  }
}

}  // namespace host
