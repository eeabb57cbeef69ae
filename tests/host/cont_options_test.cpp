// cont's own options: taken out of the command line, read from the
// options file and CONT_OPTIONS first, the later word winning, bad ones
// named with where they were.
#include "host/cont_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// Serves only as the name shown in messages; the text is passed beside it, so no such file has to
// exist.
const char* const kFile = "/home/p/.config/cont/options";

// Sources are given from weakest to strongest: file, environment, then argv. The true marks the
// file's text, where '#' can begin a comment and errors carry a line number; CONT_OPTIONS has
// neither.
ContOptions Parse(const std::string& file, const std::string& environment, const std::vector<std::string>& argv) {
  ContOptions options;
  std::string error;
  // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed parse the
  // caller's checks still run on whatever options holds.
  EXPECT_TRUE(ParseContOptions({{file, kFile, true}, {environment, "CONT_OPTIONS"}}, argv, options, error)) << error;
  return options;
}

ContOptions Parse(const std::string& environment, const std::vector<std::string>& argv) {
  return Parse("", environment, argv);
}

TEST(ContOptionsTest, ProgramKeepsItsOwnArgumentsInOrder) {
  // An option that takes a value consumes the next word too, so s.txt vanishes with --record,
  // while x and -y are passed on. Only the command line may hold such words; in the other sources
  // they are errors.
  const ContOptions o = Parse("", {"-RUN", "--stats", "x", "--record", "s.txt", "-y"});
  EXPECT_EQ(o.args, (std::vector<std::string>{"-RUN", "x", "-y"}));
  EXPECT_TRUE(o.stats);
  EXPECT_EQ(o.record->string(), "s.txt");
  // After "--" everything is the program's.
  EXPECT_EQ(Parse("", {"--sharp", "--", "--stats", "-RUN"}).args, (std::vector<std::string>{"--stats", "-RUN"}));
  EXPECT_FALSE(Parse("", {"--", "--stats"}).stats);
}

TEST(ContOptionsTest, EveryOptionSetsItsChoice) {
  // --demo comes after --help and --version and is still read: neither of them ends the parsing.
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
  // The base is 320 x 240 at 4:3 and 320 x 200 with square pixels, scaled by 3 unless told
  // otherwise: 960 x 720 or 960 x 600. An --aspect after --scale still changes the height, so the
  // size follows from the final choices and not from the order of these two. --window gives the
  // size outright, until a later --scale replaces it.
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
  // Tabs, repeated spaces and blanks at either end only separate words and never yield an empty
  // one.
  const ContOptions o = Parse("  --fullscreen\t--scale 2  --record env.txt ", {"--record", "line.txt", "-RUN"});
  EXPECT_TRUE(o.display.fullscreen);
  EXPECT_EQ(o.display.WindowWidth(), 640);
  EXPECT_EQ(o.record->string(), "line.txt");
  EXPECT_EQ(o.args, std::vector<std::string>{"-RUN"});
  EXPECT_EQ(Parse("--aspect none", {"--aspect", "4:3"}).display.aspect, Aspect::k4To3);
  // A stronger source replaces the window size as a whole: 4 * 320 = 1280, with nothing left of
  // 800x600.
  EXPECT_EQ(Parse("--window 800x600", {"--scale", "4"}).display.WindowWidth(), 1280);
}

TEST(ContOptionsTest, FileThenEnvironmentThenCommandLineTheLaterWinning) {
  const std::string file =
      "# the player's choices\n"
      "--fullscreen --sharp   # a comment after options\n"
      "\t--scale 2\r\n"
      "--record file#1.txt\n"
      "#--stats\n";
  const ContOptions from_file = Parse(file, "", {"-RUN"});
  EXPECT_TRUE(from_file.display.fullscreen);
  EXPECT_TRUE(from_file.display.whole);
  EXPECT_FALSE(from_file.stats);  // commented out
  // 2 * 320. That line ends in \r\n, so the \r must not stay attached to the 2, or the value would
  // be no number.
  EXPECT_EQ(from_file.display.WindowWidth(), 640);
  EXPECT_EQ(from_file.record->string(), "file#1.txt");  // '#' inside a word is the word's
  EXPECT_EQ(from_file.args, std::vector<std::string>{"-RUN"});

  // Each source overrides only what it names: the environment raises the scale from 2 to 4 and
  // drops --sharp, and the command line drops --fullscreen and replaces the record file.
  const ContOptions o = Parse(file, "--scale 4 --no-sharp --stats", {"--no-fullscreen", "--record", "l.txt"});
  EXPECT_FALSE(o.display.fullscreen);
  EXPECT_FALSE(o.display.whole);
  EXPECT_TRUE(o.stats);
  EXPECT_EQ(o.display.WindowWidth(), 1280);
  EXPECT_EQ(o.record->string(), "l.txt");
  // A flag turned off can be turned on again by a later word.
  EXPECT_TRUE(Parse("--no-stats", "--stats", {}).stats);
  EXPECT_FALSE(Parse("--stats", "", {"--no-stats"}).stats);
  EXPECT_TRUE(Parse("--no-fullscreen", "", {"--fullscreen"}).display.fullscreen);
  // In CONT_OPTIONS '#' is no comment: a word of it as any other.
  ContOptions options;
  std::string error;
  // Without the third member the source is read as plain words, so '#' is refused although the
  // --stats before it was good.
  EXPECT_FALSE(ParseContOptions({{"--stats # x", "CONT_OPTIONS"}}, {}, options, error));
  EXPECT_EQ(error, "'#' in CONT_OPTIONS is not an option of cont");
}

struct BadCase {
  std::string file;
  std::string environment;
  std::vector<std::string> argv;
  const char* named;  // what the message must say
};

TEST(ContOptionsTest, BadOptionIsNamed) {
  // The word after an option is taken as its value even if it begins with '-': -800x600 is
  // reported as a bad size, not as a missing one. Values must be separate words, which makes
  // --scale=2 an unknown option. A comment is cut off before values are looked for, so "--record #
  // no file" has none.
  const BadCase cases[] = {
      {"", "", {"-RUN", "--bogus"}, "unknown option --bogus"},
      {"", "", {"--window"}, "--window needs a value"},
      {"", "", {"--window", "800"}, "--window needs WxH"},
      {"", "", {"--window", "0x600"}, "--window needs WxH"},
      {"", "", {"--window", "800x600x2"}, "--window needs WxH"},
      {"", "", {"--window", "-800x600"}, "--window needs WxH"},
      {"", "", {"--window", "99999x600"}, "--window needs WxH"},
      {"", "", {"--scale", "0"}, "--scale needs N"},
      {"", "", {"--scale", "52"}, "--scale needs N"},
      {"", "", {"--scale", "2.5"}, "--scale needs N"},
      {"", "", {"--aspect", "16:9"}, "--aspect needs 4:3 or none"},
      {"", "", {"--record", ""}, "--record needs a non-empty value"},
      {"", "", {"--audio-driver"}, "--audio-driver needs a value"},
      {"", "", {"--scale=2"}, "unknown option --scale=2"},
      {"", "--bogus", {"-RUN"}, "unknown option --bogus (in CONT_OPTIONS)"},
      {"", "-RUN", {}, "'-RUN' in CONT_OPTIONS is not an option of cont"},
      {"", "--scale", {}, "--scale needs a value (in CONT_OPTIONS)"},
      {"", "--demo", {"-RUN"}, "--demo runs -RUN in the demo folder itself, without '-RUN'"},
      // The file's own line is named, comments and blank lines counted.
      {"# mine\n\n--sharp\n  --bogus", "", {"-RUN"}, "unknown option --bogus (in /home/p/.config/cont/options:4)"},
      {"--fullscreen -RUN", "", {}, "'-RUN' in /home/p/.config/cont/options:1 is not an option of cont"},
      {"--record # no file\n", "", {}, "--record needs a value (in /home/p/.config/cont/options:1)"},
      {"--", "", {}, "'--' in /home/p/.config/cont/options:1 is not an option of cont"},
      // A wrong word is named wherever a later source would set it right.
      {"--scale 0", "--scale 2", {"--scale", "3"}, "--scale needs N from 1 to 51, not '0' (in /home/p"},
  };
  for (const BadCase& c : cases) {
    ContOptions options;
    std::string error;
    EXPECT_FALSE(ParseContOptions({{c.file, kFile, true}, {c.environment, "CONT_OPTIONS"}}, c.argv, options, error))
        << c.named;
    // Only a part of the message is compared, so a case can leave out the rest of the wording; the
    // last one spells out the range and the rejected value.
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace host
