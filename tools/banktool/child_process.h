// Another program run as a child process: its argv as given (no shell
// reads it), in a folder of our choosing, its standard input from
// /dev/null and its outputs into files.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace banktool {

struct ChildSpec {
  std::filesystem::path program;   // run by this path, never looked up on PATH
  std::vector<std::string> args;   // argv[1..]
  std::filesystem::path directory; // its working directory
  std::filesystem::path out;       // where its standard output goes
  std::filesystem::path err;       // and its standard error
};

// Starts every child before waiting for any, so they run side by side,
// and returns each one's exit status in order: nullopt for one that was
// killed by a signal or that was still running after `limit` of the
// host's time (it is killed then). tools::BankError when a child cannot
// be started.
std::vector<std::optional<int>> RunChildren(const std::vector<ChildSpec>& children, std::chrono::milliseconds limit);

}  // namespace banktool
