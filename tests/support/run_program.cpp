#include "tests/support/run_program.h"

#include <utility>

namespace test {

namespace {
// Machine::Run takes a plain procedure; the body waits here for it.
std::function<void()> pending_body;
void RunPendingBody() { pending_body(); }
}  // namespace

int RunProgram(pc::Machine& machine, std::function<void()> body) {
  pending_body = std::move(body);
  const int code = machine.Run(RunPendingBody);
  pending_body = nullptr;
  return code;
}

}  // namespace test
