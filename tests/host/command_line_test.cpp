// Every program of the project meets its user alike: --help prints the
// usage on standard output and ends with 0, --version prints the project's
// one version, and a wrong command line gets one line naming what is
// wrong, then the same usage, on standard error, with exit code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* name;
  fs::path binary;
  std::string version;                 // the whole --version answer
  std::vector<std::string> wrong;      // a wrong command line ...
  const char* named;                   // ... and what its one line must name
};

std::vector<Program> Programs() {
  const fs::path build = CONT_BINARY_DIR;
  const std::string version = CONT_VERSION;
  std::vector<Program> programs = {
      {"cont-replay", build / "host" / "cont-replay", "cont-replay (cont) " + version + "\n", {"--bogus", "-RUN"},
       "--bogus"},
      {"banktool", build / "tools" / "banktool", "banktool (cont) " + version + "\n", {"list", "--bogus", "x"},
       "--bogus"},
      {"make-demo", build / "tools" / "make-demo", "make-demo (cont) " + version + "\n", {"--bogus", "dir"},
       "--bogus"},
  };
#ifdef CONT_WITH_WINDOW
  programs.push_back({"cont", build / "host" / "cont", "cont " + version + "\n", {"-RUN", "--bogus"}, "--bogus"});
#endif
  return programs;
}

// A run that sees neither the user's settings nor a display.
test::ReplayResult RunQuietly(const Program& program, const fs::path& dir, const std::vector<std::string>& args) {
  return test::RunBinary(program.binary, dir, args,
                         {"CONT_OPTIONS=", "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy",
                          "XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_DATA_HOME=" + (dir / "data").string()});
}

TEST(CommandLineTest, HelpVersionAndAWrongCommandLine) {
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.name);
    test::TempDir dir;
    const auto help = RunQuietly(program, dir.path(), {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out.rfind(std::string("usage: ") + program.name + " ", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    const auto version = RunQuietly(program, dir.path(), {"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, program.version);
    EXPECT_EQ(version.err, "");

    const auto wrong = RunQuietly(program, dir.path(), program.wrong);
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_EQ(wrong.out, "");
    const size_t line_end = wrong.err.find('\n');
    ASSERT_NE(line_end, std::string::npos) << wrong.err;
    const std::string line = wrong.err.substr(0, line_end);
    EXPECT_EQ(line.rfind(std::string(program.name) + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(program.named), std::string::npos) << line;
    EXPECT_EQ(wrong.err.substr(line_end + 1), help.out);
    // Nothing was made in the folder it ran in.
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

}  // namespace
