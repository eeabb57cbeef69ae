// Runs cont-replay (or another built program) as a child process in a game
// folder, the way a user or the launching game would, and captures what it
// did.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct ReplayResult {
  int exit_code = -1;  // -1: did not exit normally
  std::string out;     // standard output
  std::string err;     // standard error
};

// cont-replay's last line of standard output, "exit code N at S.mmm s":
// the code and the machine time in milliseconds, both -1 when it is not
// there.
struct ReplayEnd {
  int code = -1;
  long long millis = -1;
};
ReplayEnd ParseReplayEnd(const std::string& out);

// The built cont-replay and cont.
std::filesystem::path ReplayBinary();
std::filesystem::path ContBinary();

// Runs cont-replay in `directory` with `args` (its options, then "--" and
// the program's arguments as the caller writes them). A non-empty `script`
// is written to a file of its own outside `directory` and passed first as
// --script. With CONT_REPLAY_WASM set, the web build's runner runs too and
// must do the same to the byte (tests/support/replay_parity.h).
ReplayResult RunReplay(const std::filesystem::path& directory, const std::vector<std::string>& args,
                       const std::string& script = "");

// Runs `binary` (any built program: banktool, make-demo, cont) in
// `directory` with `args`, standard input from /dev/null, and captures the
// same. `environment` ("NAME=VALUE", or "NAME=" for none) goes over the
// test's own.
ReplayResult RunBinary(const std::filesystem::path& binary, const std::filesystem::path& directory,
                       const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

}  // namespace test
