// The emergency exit in a whole run: from the middle of the countdown the
// program ends at once with 255, its message on the text screen, and the
// settings and score files exactly as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

struct RunCase {
  const char* name;
  const char* script;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class EmergencyRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(EmergencyRunTest, EndsWith255AndLeavesTheFiles) {
  test::TempDir dir;
  test::TempDir out;
  test::GameFolder game;
  test::WriteGameFolder(dir.path(), game);
  const auto result = test::RunReplay(
      dir.path(), {"--text", (out / "screen.txt").string(), "--", "-RUN"}, GetParam().script);
  EXPECT_EQ(result.exit_code, 255) << result.err;
  // At once: within a few milliseconds of the second key, not at the end
  // of the countdown.
  const std::string tag = "exit code 255 at ";
  const size_t at = result.out.find(tag);
  ASSERT_NE(at, std::string::npos) << result.out;
  int seconds = -1, millis = -1;
  ASSERT_EQ(std::sscanf(result.out.c_str() + at + tag.size(), "%d.%3d s", &seconds, &millis), 2);
  const int end_ms = seconds * 1000 + millis;
  EXPECT_GE(end_ms, 3500);
  EXPECT_LT(end_ms, 3510);
  const std::string screen = test::ReadText(out / "screen.txt");
  EXPECT_EQ(screen.substr(0, screen.find('\n')), "Emergency exit by users request.") << screen;
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG"), test::ConfigBytes(game));
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.TOP"), test::ScoreBytes());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EmergencyRunTest,
    ::testing::Values(RunCase{"AltThenQ", "3 key down 38\n3.5 key down 10\n"},
                      RunCase{"QThenAlt", "3 key down 10\n3.5 key down 38\n"},
                      RunCase{"RightAltWithQ", "3 key down e038\n3.5 key down 10\n"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
