// Runs a piece of program code on a machine the way Machine::Run runs the
// program (inside the run-time's top, so Halt, RunError and the exit chain
// work) and fails the test unless the run ends the way the test says it
// must. A check inside the body cannot be skipped unnoticed by an early
// halt: either the body must run to its end, or it must halt as said, and
// a body whose checks come before its halt passes a Checkpoint().
//
//   RunProgram(m, test::Returns(), [&] { Step(); EXPECT_EQ(...); });
//   RunProgram(m, test::Halts(7), [] { Halt(7); });
//   RunProgram(m, test::RuntimeError(203), [] { GetMem(60000); GetMem(60000); });
//   RunProgram(m, test::Aborts(255, "File not found in bank: X"), [] { BankOpen("x"); });
//   RunProgram(m, test::Halts(255).PastCheckpoint(), [&] {
//     Start(); EXPECT_EQ(...); test::Checkpoint(); Stop();   // Stop halts
//   });
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "pc/machine.h"

namespace test {

// How a run must end. The code is the run's exit code, as Machine::Run
// returns it after the exit chain.
struct Ending {
  enum class Way {
    kReturn,        // the body ran to its last statement
    kHalt,          // Halt from the body or below it, not a run-time error
    kRuntimeError,  // RunError from the body or below it
    kAbort,         // Halt with the abort line on row 2 of the text screen
  };
  Way way = Way::kReturn;
  int code = 0;
  std::string abort_message;  // kAbort: the line after "Aborted: (code) "
  bool past_checkpoint = false;    // the body called Checkpoint() before it ended

  // The body must pass a Checkpoint() before it ends.
  Ending PastCheckpoint() const {
    Ending e = *this;
    e.past_checkpoint = true;
    return e;
  }
};

// The body runs to its end and the run exits with `code` (0 unless an exit
// procedure halts with another).
inline Ending Returns(int code = 0) { return {Ending::Way::kReturn, code, {}, false}; }
// The body is ended by Halt and the run exits with `code`.
inline Ending Halts(int code) { return {Ending::Way::kHalt, code, {}, false}; }
// The body is ended by a run-time error and the run exits with `code`.
inline Ending RuntimeError(int code) { return {Ending::Way::kRuntimeError, code, {}, false}; }
// The program's abort: the body is ended by Halt, the run exits with
// `code`, and row 2 of the colour text screen reads
// "Aborted: (<code>) <message>".
inline Ending Aborts(int code, std::string message) {
  return {Ending::Way::kAbort, code, std::move(message), false};
}

// Runs `body` on `machine` and adds a test failure unless the run ends as
// `ending` says. Returns whether it did, for a test that cannot go on
// otherwise (ASSERT_TRUE(RunProgram(...))).
bool RunProgram(pc::Machine& machine, const Ending& ending, std::function<void()> body);

// Inside a body run by RunProgram: the checks before this point ran. A
// body whose ending asks for no checkpoint must not call it.
void Checkpoint();

}  // namespace test
