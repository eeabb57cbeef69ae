// cont-replay's command line and script, driven as a user drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

using test::RunReplay;

struct BadOption {
  std::vector<std::string> args;
  const char* named;  // what the message must name
};

TEST(ReplayOptionsTest, BadOptionIsNamedAndNothingRuns) {
  const BadOption cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--heap"}, "--heap"},
      {{"--heap", "lots"}, "--heap"},
      {{"--heap", "577"}, "--heap"},
      {{"--shot", "picture.png"}, "--shot"},
      {{"--shot", "x:picture.png"}, "--shot"},
      {{"--shot", "1:"}, "--shot"},
      {{"--time-limit", "-1"}, "--time-limit"},
      {{"--time-limit", "1e3"}, "--time-limit"},
      {{"--name", ""}, "--name"},
  };
  for (const BadOption& c : cases) {
    test::TempDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--text", "screen.txt"});
    args.push_back("--");
    args.push_back("-RUN");
    const auto result = RunReplay(dir.path(), args);
    EXPECT_EQ(result.exit_code, 2) << c.named;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("usage: cont-replay"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << c.named;
    EXPECT_FALSE(std::filesystem::exists(dir / "screen.txt")) << c.named;
  }
}

// With no command line for the program it was not told what to run: the
// usage, and nothing runs. A lone "--" asks for a run without arguments.
TEST(ReplayOptionsTest, NoProgramCommandLineIsAWrongCommandLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--text", "screen.txt"}, {"--no-mouse", "--text", "screen.txt"}}) {
    test::TempDir dir;
    const auto result = RunReplay(dir.path(), args);
    EXPECT_EQ(result.exit_code, 2) << testing::PrintToString(args);
    EXPECT_EQ(result.err.rfind("cont-replay: no command line for the program", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("\nusage: cont-replay"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "screen.txt"));
  }
}

// A file it was given that cannot be used is no fault of the command
// line: one line naming it, exit code 1, and nothing runs.
TEST(ReplayOptionsTest, UnusableFileIsOneLineAndNothingRuns) {
  test::TempDir dir;
  test::WriteText(dir / "blocker", "a file where a folder should be\n");
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--script", "/nonexistent/input.script"}, "cont-replay: cannot read script /nonexistent/input.script\n"},
      {{"--frames", (dir / "blocker" / "frames").string()},
       "cont-replay: cannot make the frames directory " + (dir / "blocker" / "frames").string() + "\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--text", "screen.txt", "--", "-RUN"});
    const auto result = RunReplay(dir.path(), args);
    EXPECT_EQ(result.exit_code, 1) << c.line;
    EXPECT_EQ(result.err, c.line);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "screen.txt"));
  }
}

// An output that cannot be written at the end of a run is named and the
// run fails with 1, though the program's own end is still reported; the
// outputs that could be written are.
TEST(ReplayOptionsTest, OutputThatCannotBeWrittenFailsTheRun) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--wav", "/nonexistent/run.wav"}, "cont-replay: cannot write sound /nonexistent/run.wav\n"},
      {{"--shot", "0.01:/nonexistent/shot.png"}, "cont-replay: cannot write picture /nonexistent/shot.png\n"},
      {{"--text", "/nonexistent/rows.txt"}, "cont-replay: cannot write text /nonexistent/rows.txt\n"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--shot", "0.05:good.png", "--", "-RUN"});
    const auto result = RunReplay(dir.path(), args);
    EXPECT_EQ(result.exit_code, 1) << c.line;
    EXPECT_NE(result.err.find(c.line), std::string::npos) << result.err;
    // The program ran (an empty folder: it ends as with missing data).
    EXPECT_EQ(test::ParseReplayEnd(result.out).code, 255) << result.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "good.png")) << c.line;
  }
}

TEST(ReplayScriptTest, BadLineIsNamedAndNothingRuns) {
  const char* const bad_events[] = {
      "key down zz", "key down 80",   "key down e080", "key press 1c", "key down",
      "joy 101 50 0", "joy 50 50 16", "joy 50 50",     "mouse 1",      "mouse x 2",
      "close now",    "jump",
  };
  for (const char* event : bad_events) {
    test::TempDir dir;
    const std::string script = "# a comment\n0.5 key down 1c\n1.25 " + std::string(event) + "\n";
    const auto result = RunReplay(dir.path(), {"--", "-RUN"}, script);
    EXPECT_EQ(result.exit_code, 1) << event;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("line 3"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(event), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << event;
  }
  for (const char* time : {"x", "-1", ".", "1.0000000001", "2s"}) {
    test::TempDir dir;
    const auto result = RunReplay(dir.path(), {"--"}, std::string(time) + " close\n");
    EXPECT_EQ(result.exit_code, 1) << time;
    EXPECT_NE(result.err.find("line 1"), std::string::npos) << result.err;
  }
}

// Comments, blank lines, every kind of event and lines out of time order
// are fine; the close at 0.02 s ends the run there, as closing the window
// does.
TEST(ReplayScriptTest, GoodScriptRunsAndCloseEndsTheProgram) {
  test::TempDir dir;
  const auto result = RunReplay(dir.path(), {"--"}, R"(# every kind of event
0.02 close

0.001 key down e038   # right Alt
.001 key up e038
0.005 joy 0 100 15
0.006 mouse -5 300
0.003 key down 1C
)");
  EXPECT_EQ(result.exit_code, 255) << result.err;
  const test::ReplayEnd end = test::ParseReplayEnd(result.out);
  EXPECT_EQ(end.code, 255) << result.out;
  EXPECT_GE(end.millis, 20);
  EXPECT_LT(end.millis, 40);
}

// Without "-RUN" the program ends at once and draws nothing.
TEST(ReplayRunTest, WithoutRunSwitchEndsWith255AndNothingDrawn) {
  test::TempDir dir;
  test::WriteBytes(dir / "ZUNKO.CFG", test::Bytes(53, 0));
  const auto result = RunReplay(dir.path(), {"--text", (dir / "screen.txt").string(), "--"});
  EXPECT_EQ(result.exit_code, 255) << result.err;
  EXPECT_EQ(test::ParseReplayEnd(result.out).code, 255) << result.out;
  EXPECT_EQ(test::ReadText(dir / "screen.txt"), std::string(25, '\n'));
}

TEST(ReplayRunTest, MissingBankShowsTheAbortLine) {
  test::TempDir dir;
  test::WriteBytes(dir / "ZUNKO.CFG", test::Bytes(53, 0));
  const auto result =
      RunReplay(dir.path(), {"--text", (dir / "screen.txt").string(), "--", "-RUN"});
  EXPECT_EQ(result.exit_code, 255) << result.err;
  EXPECT_EQ(test::ParseReplayEnd(result.out).code, 255) << result.out;
  const std::string screen = test::ReadText(dir / "screen.txt");
  EXPECT_EQ(screen.rfind("\n\n  Aborted: (255) ", 0), 0u) << screen;
  EXPECT_NE(screen.find("zunko.-0"), std::string::npos) << screen;
}

// The limit ends the run where it stands, and the outputs are written.
TEST(ReplayRunTest, TimeLimitEndsTheRunWith124) {
  test::TempDir dir;
  const auto result = RunReplay(
      dir.path(), {"--time-limit", "0.05", "--text", (dir / "screen.txt").string(), "--", "-RUN"});
  EXPECT_EQ(result.exit_code, 124) << result.err;
  const test::ReplayEnd end = test::ParseReplayEnd(result.out);
  EXPECT_EQ(end.code, 124) << result.out;
  EXPECT_GE(end.millis, 50);
  EXPECT_LE(end.millis, 51);
  EXPECT_TRUE(std::filesystem::exists(dir / "screen.txt"));
}

// Same folder, same arguments, same input: the same frames, byte for
// byte, named by their time, each one different from the one before,
// through a whole continue (the picture, the first digits, the fade).
TEST(ReplayRunTest, FramesRepeatExactly) {
  std::vector<std::vector<std::pair<std::string, test::Bytes>>> runs;
  for (int run = 0; run < 2; ++run) {
    test::TempDir dir;
    test::WriteGameFolder(dir.path());
    const auto result =
        RunReplay(dir.path(), {"--frames", (dir / "frames").string(), "--", "-RUN"}, "2.5 key down 1c\n");
    ASSERT_EQ(result.exit_code, 10) << result.err;
    std::vector<std::pair<std::string, test::Bytes>> frames;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "frames"))
      frames.emplace_back(entry.path().filename().string(), test::ReadBytes(entry.path()));
    std::sort(frames.begin(), frames.end());
    ASSERT_FALSE(frames.empty());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_TRUE(std::regex_match(frames[i].first, std::regex(R"(\d{8}\.png)"))) << frames[i].first;
      if (i > 0) {
        EXPECT_NE(frames[i].second, frames[i - 1].second) << frames[i].first;
      }
    }
    // The fade after the key is in them.
    EXPECT_GT(std::stoi(frames.back().first), 2500) << frames.back().first;
    runs.push_back(std::move(frames));
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
