// banktool check's runs: the program itself, as cont-replay runs it on the
// headless machine, in a private copy of a game folder, once untouched and
// once with a continue, so that whatever ends a run early shows as the
// program shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace banktool {

struct PlayedRun {
  std::string how;                 // "without input", "with Enter at 3 s"
  std::optional<int> exit_code;    // nullopt: no exit within the time limits
  std::string at;                  // the machine's time at the end, "21.032"
  std::vector<std::string> printed;  // what the program wrote: text screen rows, a run-time error
  bool continued = false;          // the run with a continue
};

// Plays `dir` both ways, side by side, each in a copy of its own that is
// removed afterwards. tools::BankError when cont-replay is not beside
// banktool or cannot run.
std::vector<PlayedRun> PlayFolder(const std::filesystem::path& dir);

// One line for each run that ended otherwise than the countdown allows:
// an abort or run-time error, a run still going after the countdown's
// time, or an exit code other than 100 (and 10 after the continue when
// `credits` is not 0). Lines whose message `known` already quotes are
// left out.
std::vector<std::string> PlayProblems(const std::vector<PlayedRun>& runs, uint8_t credits,
                                      const std::vector<std::string>& known);

// How the runs ended, for a folder with nothing to report.
std::string PlaySummary(const std::vector<PlayedRun>& runs);

}  // namespace banktool
