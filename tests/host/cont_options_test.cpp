// cont's own options: taken out of the command line, read from
// CONT_OPTIONS first, the command line winning, bad ones named.
#include "host/cont_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

ContOptions Parse(const std::string& environment, const std::vector<std::string>& argv) {
  ContOptions options;
  std::string error;
  EXPECT_TRUE(ParseContOptions(environment, argv, options, error)) << error;
  return options;
}

TEST(ContOptionsTest, ProgramKeepsItsOwnArgumentsInOrder) {
  const ContOptions o = Parse("", {"-RUN", "--stats", "x", "--record", "s.txt", "-y"});
  EXPECT_EQ(o.args, (std::vector<std::string>{"-RUN", "x", "-y"}));
  EXPECT_TRUE(o.stats);
  EXPECT_EQ(o.record->string(), "s.txt");
  // After "--" everything is the program's.
  EXPECT_EQ(Parse("", {"--sharp", "--", "--stats", "-RUN"}).args, (std::vector<std::string>{"--stats", "-RUN"}));
  EXPECT_FALSE(Parse("", {"--", "--stats"}).stats);
}

TEST(ContOptionsTest, EveryOptionSetsItsChoice) {
  const ContOptions o = Parse("", {"--fullscreen", "--sharp", "--aspect", "none", "--audio-driver", "dummy",
                                   "--help", "--version", "--demo"});
  EXPECT_TRUE(o.demo);
  EXPECT_TRUE(o.display.fullscreen);
  EXPECT_TRUE(o.display.whole);
  EXPECT_EQ(o.display.aspect, Aspect::kSquare);
  EXPECT_EQ(o.audio_driver, "dummy");
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.version);
  const ContOptions none = Parse("", {"-RUN"});
  EXPECT_FALSE(none.display.fullscreen || none.display.whole || none.stats || none.help || none.version ||
               none.demo);
  EXPECT_FALSE(none.record || none.audio_driver);
  EXPECT_EQ(none.display.aspect, Aspect::k4To3);
}

struct WindowCase {
  std::vector<std::string> argv;
  int width, height;
};

TEST(ContOptionsTest, WindowSizeFromScaleOrSizeTheLaterWinning) {
  const WindowCase cases[] = {
      {{}, 960, 720},
      {{"--aspect", "none"}, 960, 600},
      {{"--scale", "2"}, 640, 480},
      {{"--scale", "2", "--aspect", "none"}, 640, 400},
      {{"--window", "1280x800"}, 1280, 800},
      {{"--window", "1280x800", "--scale", "1"}, 320, 240},
      {{"--scale", "1", "--window", "1280x800"}, 1280, 800},
  };
  for (const WindowCase& c : cases) {
    const DisplayChoices d = Parse("", c.argv).display;
    EXPECT_EQ(d.WindowWidth(), c.width) << testing::PrintToString(c.argv);
    EXPECT_EQ(d.WindowHeight(), c.height) << testing::PrintToString(c.argv);
  }
}

TEST(ContOptionsTest, EnvironmentFirstCommandLineWins) {
  const ContOptions o = Parse("  --fullscreen\t--scale 2  --record env.txt ", {"--record", "line.txt", "-RUN"});
  EXPECT_TRUE(o.display.fullscreen);
  EXPECT_EQ(o.display.WindowWidth(), 640);
  EXPECT_EQ(o.record->string(), "line.txt");
  EXPECT_EQ(o.args, std::vector<std::string>{"-RUN"});
  EXPECT_EQ(Parse("--aspect none", {"--aspect", "4:3"}).display.aspect, Aspect::k4To3);
  EXPECT_EQ(Parse("--window 800x600", {"--scale", "4"}).display.WindowWidth(), 1280);
}

struct BadCase {
  std::string environment;
  std::vector<std::string> argv;
  const char* named;  // what the message must say
};

TEST(ContOptionsTest, BadOptionIsNamed) {
  const BadCase cases[] = {
      {"", {"-RUN", "--bogus"}, "unknown option --bogus"},
      {"", {"--window"}, "--window needs a value"},
      {"", {"--window", "800"}, "--window needs WxH"},
      {"", {"--window", "0x600"}, "--window needs WxH"},
      {"", {"--window", "800x600x2"}, "--window needs WxH"},
      {"", {"--window", "-800x600"}, "--window needs WxH"},
      {"", {"--window", "99999x600"}, "--window needs WxH"},
      {"", {"--scale", "0"}, "--scale needs N"},
      {"", {"--scale", "52"}, "--scale needs N"},
      {"", {"--scale", "2.5"}, "--scale needs N"},
      {"", {"--aspect", "16:9"}, "--aspect needs 4:3 or none"},
      {"", {"--record", ""}, "--record needs a non-empty value"},
      {"", {"--audio-driver"}, "--audio-driver needs a value"},
      {"", {"--scale=2"}, "unknown option --scale=2"},
      {"--bogus", {"-RUN"}, "unknown option --bogus (in CONT_OPTIONS)"},
      {"-RUN", {}, "'-RUN' in CONT_OPTIONS is not an option of cont"},
      {"--scale", {}, "--scale needs a value (in CONT_OPTIONS)"},
      {"--demo", {"-RUN"}, "--demo runs -RUN in the demo folder itself, without '-RUN'"},
  };
  for (const BadCase& c : cases) {
    ContOptions options;
    std::string error;
    EXPECT_FALSE(ParseContOptions(c.environment, c.argv, options, error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace host
