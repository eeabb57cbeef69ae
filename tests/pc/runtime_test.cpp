/*
 * Checks how a program ends and how it sees its command line. Exit procedures are chained through
 * the global ExitProc: an installer saves the old pointer, and the procedure puts it back when it
 * runs, so the last one installed runs first. The procedures note their order in trace and the
 * exit code in codes_seen. These globals outlive a test, so a test that checks trace clears it
 * before its run.
 */
#include "pc/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"
#include "tests/support/run_program.h"

namespace pc {
namespace {

// What the exit procedures saw, in the order they ran.
std::string trace;
// Slot 0 belongs to ExitA and slot 1 to ExitB.
uint8_t codes_seen[4];
Proc saved_a, saved_b;

// Restoring the saved pointer is what keeps the chain going; without it the procedures installed
// earlier would not run.
void ExitA() {
  trace += 'A';
  codes_seen[0] = ExitCode;
  ExitProc = saved_a;
}
void ExitB() {
  trace += 'B';
  codes_seen[1] = ExitCode;
  ExitProc = saved_b;
}
// Each save must come before the assignment that follows it. Afterwards saved_b is ExitA and
// saved_a is whatever was there before, which on a new machine is null.
void InstallAThenB() {
  saved_a = ExitProc;
  ExitProc = ExitA;
  saved_b = ExitProc;
  ExitProc = ExitB;
}

TEST(ExitChain, RunsInReverseOrderOfInstallationWithTheExitCode) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Halts(42), [] {
    InstallAThenB();
    Halt(42);
  });
  EXPECT_EQ(trace, "BA");
  EXPECT_EQ(codes_seen[0], 42);
  EXPECT_EQ(codes_seen[1], 42);
  // ExitB put ExitA back and ExitA put back the null it found, so the chain is used up.
  EXPECT_EQ(ExitProc, nullptr);
}

TEST(ExitChain, ReturningFromTheProgramEndsWithCodeZero) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Returns(), [] { InstallAThenB(); });
  EXPECT_EQ(trace, "BA");
}

void HaltingExit() {
  trace += 'H';
  Halt(9);  // replaces the code; ExitProc is null here, so the chain ends
}

TEST(ExitChain, HaltInsideAnExitProcedureReplacesTheCodeAndCutsTheChain) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Halts(9), [] {
    saved_a = ExitProc;
    ExitProc = ExitA;  // never reached
    // Overwrites ExitA without saving it, so nothing links to it any more.
    ExitProc = HaltingExit;
    Halt(1);
  });
  EXPECT_EQ(trace, "H");
}

// Relinks before it halts. Halt does not return here, so an assignment after it would come too
// late.
void HaltingExitThatHandsOn() {
  trace += 'H';
  ExitProc = saved_b;
  Halt(9);
}

TEST(ExitChain, HaltInsideAnExitProcedureGoesOnWithTheProcedureItLeft) {
  Machine m;
  trace.clear();
  test::RunProgram(m, test::Halts(9), [] {
    saved_a = ExitProc;
    ExitProc = ExitA;
    saved_b = ExitProc;
    ExitProc = HaltingExitThatHandsOn;
    Halt(1);
  });
  EXPECT_EQ(trace, "HA");
  // ExitA ran after the second Halt, so it sees 9 and not the 1 that began the exit.
  EXPECT_EQ(codes_seen[0], 9);
}

TEST(ExitChain, RunErrorIsReportedUnlessAHaltInTheChainReplacedIt) {
  {
    Machine m;
    testing::internal::CaptureStderr();
    test::RunProgram(m, test::RuntimeError(203), [] { RunError(203); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 203: out of memory\n");
  }
  {
    Machine m;
    testing::internal::CaptureStderr();
    // The body's run-time error, its code replaced by the chain's Halt.
    test::RunProgram(m, test::RuntimeError(9), [] {
      // The chain runs after RunError(204), and its Halt(9) replaces the code. The run still
      // counts as a run-time error for the helper, but the report on stderr is dropped.
      ExitProc = HaltingExit;
      RunError(204);
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  {
    Machine m;
    testing::internal::CaptureStderr();
    test::RunProgram(m, test::RuntimeError(204), [] { RunError(204); });
    // The report for 204 is the number alone, without the description that 203 gets.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 204\n");
  }
}

TEST(ExitChain, ANewMachineStartsWithAnEmptyChain) {
  // Leftovers in the globals, as an earlier run might leave them; building a Machine has to reset
  // both.
  ExitProc = ExitA;
  ExitCode = 5;
  Machine m;
  EXPECT_EQ(ExitProc, nullptr);
  EXPECT_EQ(ExitCode, 0);
}

TEST(CommandLine, ParametersAreRunsOfCharactersAboveBlank) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> params;
  };
  // Blanks inside an argument split it, the boundary between two arguments splits as well, and
  // empty arguments yield nothing: "a b" and "c" make three parameters.
  const Case cases[] = {
      {{}, {}},
      {{"-RUN"}, {"-RUN"}},
      {{"a b", "c"}, {"a", "b", "c"}},
      {{"  x\t", "", "y"}, {"x", "y"}},
      {{"", ""}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.args), c.params);
  }
}

TEST(CommandLine, ParamStrZeroIsTheProgramPathAndBeyondTheCountIsEmpty) {
  MachineConfig config;
  config.program_path = "C:\\GAME\\CONT.EXE";
  config.args = {"-run", "x y"};
  Machine m(config);
  // Two arguments, but "x y" counts as two parameters, which makes three.
  EXPECT_EQ(ParamCount(), 3);
  EXPECT_EQ(ParamStr(0), "C:\\GAME\\CONT.EXE");
  EXPECT_EQ(ParamStr(1), "-run");
  EXPECT_EQ(ParamStr(3), "y");
  EXPECT_EQ(ParamStr(4), "");
}

}  // namespace
}  // namespace pc
