/*
 * Runs a test's body through Machine::Run and judges the ending from two sides: RunWatchedBody
 * notes how the body itself ended, and RunProgram compares the exit code that comes back after the
 * exit chain. Both work on one Watched record, which `watched` points to for the length of the
 * run; Checkpoint marks the same record. Each mismatch adds its own test failure, so one run can
 * report several.
 */
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "pc/pc.h"
#include "pc/runtime.h"

namespace test {

namespace {

// How the body itself ended, before the exit chain ran.
struct BodyEnd {
  Ending::Way way = Ending::Way::kReturn;
  // Serves the failure message only; the comparison uses the run's exit code, which an exit
  // procedure may have changed.
  int code = 0;  // of its Halt or RunError
};

// Machine::Run takes a plain procedure; the body and what it did wait here.
struct Watched {
  std::function<void()> body;
  BodyEnd end;
  bool reached_checkpoint = false;
};
Watched* watched = nullptr;

void RunWatchedBody() {
  try {
    watched->body();
    watched->end = {Ending::Way::kReturn, 0};
  } catch (const pc::HaltSignal& halt) {
    watched->end = {halt.run_error ? Ending::Way::kRuntimeError : Ending::Way::kHalt, halt.code};
    // The signal goes on to Machine::Run, so noting it here does not stop the halt.
    throw;
  }
}

std::string Describe(Ending::Way way) {
  switch (way) {
    case Ending::Way::kReturn: return "running to its end";
    case Ending::Way::kHalt: return "a Halt";
    case Ending::Way::kRuntimeError: return "a run-time error";
    case Ending::Way::kAbort: return "the abort";
  }
  return "?";
}

// Row 2 of the colour text screen, where the abort writes its line from
// column 2, trailing blanks cut.
std::string AbortRow() {
  constexpr uint16_t kTextSeg = 0xB800;
  std::string text;
  for (uint16_t col = 0; col < 80; ++col)
    text += static_cast<char>(pc::PeekB(kTextSeg, static_cast<uint16_t>(2 * 160 + col * 2)));
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

bool RunProgram(pc::Machine& machine, const Ending& ending, std::function<void()> body) {
  Watched run{std::move(body), {}, false};
  Watched* const outer = watched;
  watched = &run;
  const int code = machine.Run(RunWatchedBody);
  // Putting the former pointer back lets a body call RunProgram itself and still reach its own
  // Checkpoint() afterwards.
  watched = outer;

  bool ok = true;
  // An abort reaches RunWatchedBody as a plain Halt; only the screen row checked below tells the
  // two apart.
  const Ending::Way body_way = ending.way == Ending::Way::kAbort ? Ending::Way::kHalt : ending.way;
  if (run.end.way != body_way) {
    ADD_FAILURE() << "the body ended by " << Describe(run.end.way)
                  << (run.end.way == Ending::Way::kReturn ? "" : " with " + std::to_string(run.end.code))
                  << ", expected " << Describe(ending.way) << "; the run exited with " << code;
    ok = false;
  }
  if (code != ending.code) {
    ADD_FAILURE() << "the run exited with " << code << ", expected " << ending.code;
    ok = false;
  }
  if (ending.way == Ending::Way::kAbort) {
    const std::string want = "  Aborted: (" + std::to_string(ending.code) + ") " + ending.abort_message;
    const std::string row = AbortRow();
    if (row != want) {
      ADD_FAILURE() << "the abort line reads \"" << row << "\", expected \"" << want << "\"";
      ok = false;
    }
  }
  if (ending.past_checkpoint && !run.reached_checkpoint) {
    ADD_FAILURE() << "the body ended before its Checkpoint(): the checks before it were not reached";
    ok = false;
  }
  if (!ending.past_checkpoint && run.reached_checkpoint) {
    ADD_FAILURE() << "the body called Checkpoint() but its ending does not ask for one";
    ok = false;
  }
  return ok;
}

void Checkpoint() {
  if (!watched) {
    ADD_FAILURE() << "Checkpoint() outside a body run by RunProgram";
    return;
  }
  watched->reached_checkpoint = true;
}

}  // namespace test
