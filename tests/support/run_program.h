// Runs a piece of program code on a machine the way Machine::Run runs the
// program: inside the run-time's top, so Halt, RunError and the exit chain
// work, and returns the exit code.
#pragma once

#include <functional>

#include "pc/machine.h"

namespace test {

int RunProgram(pc::Machine& machine, std::function<void()> body);

}  // namespace test
