// The test helper that runs program code: a run that ends otherwise than
// the test says fails the test, so no check in a body goes unreached.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/pc.h"
#include "tests/support/run_program.h"

namespace {

// Leaves the screen as an aborting program does, for the Aborts ending to find its line there. The
// mode is set before the text is written because setting it clears the screen, and Halt comes last
// because it ends the run.
void Abort(uint8_t code, const char* message) {
  pc::Registers r;
  r.ax = 0x0003;
  pc::Int10(r);
  const std::string line = "Aborted: (" + std::to_string(code) + ") " + message;
  // Row 2, column 2 of an 80-column text page: a row is 160 bytes and a cell is two, so the first
  // character lands at 2 * 160 + 2 * 2 = 324. The step of two skips the attribute bytes.
  for (size_t i = 0; i < line.size(); ++i) pc::PokeB(0xB800, static_cast<uint16_t>(2 * 160 + (2 + i) * 2), static_cast<uint8_t>(line[i]));
  pc::Halt(code);
}

TEST(RunProgram, PassesWhenTheRunEndsAsSaid) {
  const struct {
    const char* what;
    test::Ending ending;
    // A plain function pointer, so the bodies cannot capture anything from the test.
    void (*body)();
  } cases[] = {
      {"return", test::Returns(), [] {}},
      {"return, the chain halts", test::Returns(5), [] { pc::ExitProc = [] { pc::Halt(5); }; }},
      {"halt", test::Halts(7), [] { pc::Halt(7); }},
      {"run-time error", test::RuntimeError(203), [] { pc::RunError(203); }},
      {"abort", test::Aborts(255, "No such thing: X"), [] { Abort(255, "No such thing: X"); }},
      {"halt past its checkpoint", test::Halts(3).PastCheckpoint(), [] { test::Checkpoint(); pc::Halt(3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pc::Machine m;
    // The run-time error case reports on stderr; capturing keeps that out of the test's own
    // output.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(test::RunProgram(m, c.ending, c.body));
    testing::internal::GetCapturedStderr();
  }
}

// Each run ends otherwise than its test says, and each is a failure.
TEST(RunProgram, FailsWhenTheRunEndsOtherwise) {
  const struct {
    const char* what;
    test::Ending ending;
    void (*body)();
    // Text that must occur in the failure message, so that a run failing for another reason does
    // not pass.
    const char* says;
  } cases[] = {
      {"halt with 0 before the checks", test::Returns(), [] { pc::Halt(0); }, "ended by a Halt with 0"},
      {"return with another code", test::Returns(), [] { pc::ExitProc = [] { pc::Halt(5); }; }, "exited with 5"},
      {"return where a halt belongs", test::Halts(0), [] {}, "ended by running to its end"},
      {"halt with another code", test::Halts(7), [] { pc::Halt(8); }, "exited with 8, expected 7"},
      {"run-time error where a halt belongs", test::Halts(203), [] { pc::RunError(203); },
       "ended by a run-time error"},
      {"halt where a run-time error belongs", test::RuntimeError(203), [] { pc::Halt(203); }, "ended by a Halt"},
      {"another abort line", test::Aborts(255, "B"), [] { Abort(255, "A"); }, "the abort line reads"},
      {"halt without the abort line", test::Aborts(255, "B"), [] { pc::Halt(255); }, "the abort line reads"},
      {"halt before its checkpoint", test::Halts(3).PastCheckpoint(), [] { pc::Halt(3); },
       "ended before its Checkpoint()"},
      {"checkpoint not asked for", test::Returns(), [] { test::Checkpoint(); }, "does not ask for one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pc::Machine m;
    // Starts true so that the last check holds only if RunProgram really returned false.
    bool ok = true;
    testing::internal::CaptureStderr();
    // Swallows the expected failure, and itself fails unless the statement produces exactly one
    // non-fatal failure containing the text. RunProgram must therefore report a wrong ending once,
    // and without a fatal assertion.
    EXPECT_NONFATAL_FAILURE(ok = test::RunProgram(m, c.ending, c.body), c.says);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
  }
}

}  // namespace
