/*
 * Starts built programs as child processes and gathers their exit code and both output streams.
 * RunReplay puts a command line together and hands it to RunBinary, or to RunBothAndCompare, which
 * calls RunBinary once for each of its two runners. RunBinary prepares arguments, environment and
 * paths before the fork, and reads the captured files only once the child has ended.
 */
#include "tests/support/replay_run.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

#include "tests/support/files.h"
#include "tests/support/replay_parity.h"
#include "tests/support/temp_dir.h"

namespace test {

ReplayEnd ParseReplayEnd(const std::string& out) {
  // The fraction must have exactly three digits, so it counts as milliseconds: "exit code 7 at
  // 12.034 s" gives code 7 and 12 * 1000 + 34 = 12034.
  static const std::regex kLine(R"((^|\n)exit code (\d+) at (\d+)\.(\d{3}) s\n$)");
  std::smatch m;
  ReplayEnd end;
  if (std::regex_search(out, m, kLine)) {
    end.code = std::stoi(m[2]);
    end.millis = std::stoll(m[3]) * 1000 + std::stoll(m[4]);
  }
  return end;
}

std::filesystem::path ReplayBinary() { return std::filesystem::path(CONT_BINARY_DIR) / "host" / "cont-replay"; }
std::filesystem::path ContBinary() { return std::filesystem::path(CONT_BINARY_DIR) / "host" / "cont"; }

ReplayResult RunReplay(const std::filesystem::path& directory, const std::vector<std::string>& args,
                       const std::string& script) {
  // Holds the script until this function returns, by which time the run, or both runs, have ended.
  TempDir own;
  std::vector<std::string> argv;
  if (!script.empty()) {
    WriteText(own / "input.script", script);
    argv.push_back("--script");
    argv.push_back((own / "input.script").string());
  }
  argv.insert(argv.end(), args.begin(), args.end());
  if (const auto wasm = ParityRunner()) return RunBothAndCompare(ReplayBinary(), *wasm, directory, argv);
  return RunBinary(ReplayBinary(), directory, argv);
}

ReplayResult RunBinary(const std::filesystem::path& binary, const std::filesystem::path& directory,
                       const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  TempDir own;
  std::vector<std::string> argv{binary.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, which must not change from here on.
  std::vector<char*> c_argv;
  for (std::string& a : argv) c_argv.push_back(a.data());
  c_argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its "=", so an entry for PATH does not also replace PATHS.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& set : environment) replaced = replaced || set.substr(0, set.find('=') + 1) == name;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& set : environment)
    if (set.back() != '=') env.push_back(set);
  std::vector<char*> c_env;
  for (std::string& e : env) c_env.push_back(e.data());
  c_env.push_back(nullptr);
  const std::string out_path = (own / "stdout").string();
  const std::string err_path = (own / "stderr").string();

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || dup2(in, 0) < 0 ||
        chdir(directory.c_str()) != 0)
      _exit(127);
    // The folder is already changed, so a relative binary path is looked up from `directory`.
    execve(c_argv[0], c_argv.data(), c_env.data());
    // _exit leaves out the exit handlers and stream buffers copied from the test process.
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ReplayResult result;
  // A child ended by a signal has no exit code and gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(out_path);
  result.err = ReadText(err_path);
  return result;
}

}  // namespace test
