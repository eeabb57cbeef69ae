// One input event into the machine through its front-end face: what a
// script line does in cont-replay, and what the player's input does in
// cont once it may reach the machine.
#pragma once

#include "host/replay_script.h"
#include "pc/machine.h"

namespace host {

void ApplyEvent(pc::Machine& machine, const ScriptEvent& event);

}  // namespace host
