// cont's command line as a user or a launching game meets it: --help and
// --version answer and end, a bad option is named and nothing starts, and
// the player's options file and CONT_OPTIONS count as options too. No
// display is needed for any.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/cont_options.h"
#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

struct Answer {
  std::vector<std::string> args;
  std::string environment;  // CONT_OPTIONS
  std::string file;         // the options file, none when empty
  int code;
  std::string out, err;
};

TEST(ContCliTest, AnswersAndRefusalsStartNothing) {
  const std::string usage = host::kContUsage;
  EXPECT_NE(usage.find("$XDG_CONFIG_HOME/cont/options"), std::string::npos);
  const test::TempDir config_home;
  const std::string file = (config_home / "cont" / "options").string();
  std::filesystem::create_directories(config_home / "cont");
  const Answer answers[] = {
      {{"--help", "-RUN"}, "", "", 0, usage, ""},
      {{"--version"}, "", "", 0, host::kContVersion, ""},
      {{"-RUN"}, "--version --fullscreen", "", 0, host::kContVersion, ""},
      {{"-RUN"}, "", "# asked for\n--version\n", 0, host::kContVersion, ""},
      {{"-RUN", "--bogus"}, "", "", 2, "", "cont: unknown option --bogus\n" + usage},
      {{"--scale", "0", "-RUN"}, "", "", 2, "", "cont: option --scale needs N from 1 to 51, not '0'\n" + usage},
      {{"-RUN"}, "--fullscreen --bogus", "", 2, "", "cont: unknown option --bogus (in CONT_OPTIONS)\n" + usage},
      {{"-RUN"}, "", "--sharp\n--bogus # typo\n", 2, "", "cont: unknown option --bogus (in " + file + ":2)\n" + usage},
      {{"--demo", "-RUN"}, "", "", 2, "", "cont: --demo runs -RUN in the demo folder itself, without '-RUN'\n" + usage},
      {{"--record", "/nonexistent/dir/s.txt", "-RUN"}, "", "", 1, "",
       "cont: cannot write the recording /nonexistent/dir/s.txt (No such file or directory)\n"},
  };
  for (const Answer& a : answers) {
    test::TempDir dir;
    test::WriteGameFolder(dir.path());
    const test::Bytes config = test::ReadBytes(dir / "ZUNKO.CFG");
    std::vector<std::string> args = a.args;
    args.insert(args.begin(), {"--record", (dir / "session.txt").string()});
    std::filesystem::remove(file);
    if (!a.file.empty()) test::WriteText(file, a.file);
    const auto result = test::RunBinary(test::ContBinary(), dir.path(), args,
                                       {"CONT_OPTIONS=" + a.environment, "DISPLAY=", "SDL_AUDIODRIVER=dummy",
                                        "XDG_CONFIG_HOME=" + config_home.path().string()});
    const std::string what = testing::PrintToString(a.args) + " CONT_OPTIONS=" + a.environment + " file " + a.file;
    EXPECT_EQ(result.exit_code, a.code) << what;
    EXPECT_EQ(result.out, a.out) << what;
    EXPECT_EQ(result.err, a.err) << what;
    // Nothing started: no recording begun, the settings untouched.
    EXPECT_FALSE(std::filesystem::exists(dir / "session.txt")) << what;
    EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG"), config) << what;
  }
}

// The options file is found under HOME when XDG_CONFIG_HOME is unset or
// not an absolute path; one that is there but cannot be read is an error
// of its own, and nothing starts.
TEST(ContCliTest, OptionsFileUnderHomeAndOneThatCannotBeRead) {
  test::TempDir home;
  test::WriteGameFolder(home.path());
  const test::Bytes config = test::ReadBytes(home / "ZUNKO.CFG");
  const std::filesystem::path file = home / ".config/cont/options";
  std::filesystem::create_directories(file.parent_path());
  test::WriteText(file, "--version\n");
  for (const char* xdg : {"XDG_CONFIG_HOME=", "XDG_CONFIG_HOME=relative/config"}) {
    const auto result = test::RunBinary(test::ContBinary(), home.path(), {"-RUN"},
                                        {"CONT_OPTIONS=", "DISPLAY=", "SDL_AUDIODRIVER=dummy", xdg,
                                         "HOME=" + home.path().string()});
    EXPECT_EQ(result.exit_code, 0) << xdg;
    EXPECT_EQ(result.out, host::kContVersion) << xdg;
  }

  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  const auto result = test::RunBinary(test::ContBinary(), home.path(), {"-RUN"},
                                      {"CONT_OPTIONS=", "DISPLAY=", "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=",
                                       "HOME=" + home.path().string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "cont: cannot read the options file " + file.string() + ": not a regular file\n");
  EXPECT_EQ(test::ReadBytes(home / "ZUNKO.CFG"), config);
}

// Without a display there is no continue screen to show: cont says so and
// ends as a refused start does, 255 with the files untouched, where a
// countdown run blind would end with 100, "no continue", to the game.
TEST(ContCliTest, NoDisplayEndsAsARefusedStart) {
  test::TempDir dir;
  test::WriteGameFolder(dir.path());
  const test::Bytes config = test::ReadBytes(dir / "ZUNKO.CFG");
  const test::Bytes top = test::ReadBytes(dir / "ZUNKO.TOP");
  for (const char* driver : {"SDL_VIDEODRIVER=", "SDL_VIDEODRIVER=dummy"}) {
    const auto result = test::RunBinary(test::ContBinary(), dir.path(), {"-RUN"},
                                        {"CONT_OPTIONS=", "DISPLAY=", "WAYLAND_DISPLAY=", driver,
                                         "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + (dir / "config").string()});
    EXPECT_EQ(result.exit_code, 255) << driver;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("cont: no display (", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG"), config);
    EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.TOP"), top);
    EXPECT_FALSE(std::filesystem::exists(dir / "cont.$$$"));
  }
}

}  // namespace
