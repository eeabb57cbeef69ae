// make-demo [--force] DIR: writes a complete game folder for the continue
// screen, made from nothing but this tool's own drawing and composing; the
// same bytes on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/demo/demo_folder.h"

namespace {

// What --help prints, and a wrong command line after its one line.
constexpr const char* kUsage =
    "usage: make-demo [--force] DIR\n"
    "       make-demo --help | --version\n"
    "Writes a complete demo game folder for the continue screen into DIR (made if missing): the bank\n"
    "zunko.-0 with a picture, a font, ten countdown digits and a tune, all drawn and composed by this\n"
    "tool, and the settings and score files ZUNKO.CFG (three credits) and ZUNKO.TOP. The same bytes\n"
    "on every run. Then: cd DIR && cont -RUN\n"
    "Options:\n"
    "  --force     write over the files of a game folder already in DIR (its credits start again)\n"
    "Exit codes: 0 done, 1 the folder cannot be written or is a game folder already, 2 a wrong\n"
    "command line.\n";

// CONT_VERSION must be a macro for a string literal, because it is joined to its neighbours at
// compile time.
constexpr const char* kVersion = "make-demo (cont) " CONT_VERSION "\n";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "make-demo: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Serves a command line that parsed but cannot be carried out, so the usage is left out.
int Fail(const std::string& message) {
  std::fprintf(stderr, "make-demo: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool force = false;
  bool operand_given = false;
  std::string directory;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Arguments are taken in order: --help ends the run with 0 even if a bad option follows, while
    // a bad option before it gives 2.
    if (arg == "--help" || arg == "--version") {
      std::fputs(arg == "--help" ? kUsage : kVersion, stdout);
      return 0;
    }
    if (arg == "--force") {
      force = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" or an empty argument does not get here and counts as the folder's name.
      return Refuse("unknown option " + arg);
    } else if (operand_given) {
      return Refuse("one folder only, not also '" + arg + "'");
    } else {
      directory = arg;
      // Kept apart from directory.empty() so that an empty argument is told from a missing one:
      // the first ends with 1, the second with 2.
      operand_given = true;
    }
  }
  if (!operand_given) return Refuse("no folder given");
  if (directory.empty()) return Fail("the folder's name is empty");
  try {
    demo::WriteDemoFolder(directory, force);
  } catch (const std::filesystem::filesystem_error& e) {
    // This handler must stay ahead of the general one, since filesystem_error derives from
    // std::exception and would be caught there instead.
    return Fail("cannot make the folder " + directory + ": " + e.code().message());
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}
