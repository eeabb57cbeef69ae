#include "tools/banktool/play_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/banktool/child_process.h"
#include "tools/lib/bank_file.h"

namespace banktool {
namespace fs = std::filesystem;

namespace {

// Ten steps of at most 2 s and the fade take about 21 s of machine time;
// a run still going at 30 s is not going to end by itself.
constexpr int kMachineSecondsLimit = 30;
// Headless, a whole run takes a few tens of milliseconds of the host's
// time; this only stops a runner that has gone wrong.
constexpr std::chrono::seconds kHostLimit{60};
constexpr int kTimedOut = 124;  // cont-replay's exit code at its time limit
constexpr const char* kEnterAt3 = "3.0 key down 1c\n3.1 key up 1c\n";

// The files the program opens, matched without regard to case as DOS
// does: the settings, the scores, the bank, and the staging file that
// cont-replay's program name ("cont") gives.
bool ProgramFile(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "zunko.cfg" || lower == "zunko.top" || lower == "zunko.-0" || lower == "cont.$$$";
}

// A folder of our own under the system's temporary folder, only ours to
// read, removed with everything in it when the check is done.
struct PrivateFolder {
  fs::path path;
  PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "banktool-check-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw tools::BankError("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    path = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
};

// The files the program reads from `from`, with their permissions (a
// read-only settings file behaves as one), links followed; a folder in
// place of one of them stays a folder, empty. Nothing else is copied: a
// game folder may hold a whole game.
void CopyGameFiles(const fs::path& from, const fs::path& to) {
  fs::create_directory(to);
  for (const auto& item : fs::directory_iterator(from)) {
    const std::string name = item.path().filename().string();
    if (!ProgramFile(name)) continue;
    std::error_code error;
    const fs::file_status status = fs::status(item.path(), error);
    if (fs::is_regular_file(status)) {
      fs::copy_file(item.path(), to / name);
    } else if (fs::is_directory(status)) {
      fs::create_directory(to / name);
    }
  }
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The copy of banktool's own file's folder that cont-replay sits in when
// both are installed, and in the build tree (where a link stands for it).
fs::path ContReplayBesideUs() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) throw tools::BankError("cannot play the folder: cannot tell where banktool is (" + error.message() + ")");
  const fs::path replay = self.parent_path() / "cont-replay";
  if (access(replay.c_str(), X_OK) != 0)
    throw tools::BankError("cannot play the folder: no cont-replay beside " + self.string() +
                           " (banktool plays it with the cont-replay installed with it)");
  return replay;
}

std::string Quoted(const std::vector<std::string>& printed) {
  std::string text;
  for (const std::string& line : printed) text += (text.empty() ? "" : " / ") + line;
  return "\"" + text + "\"";
}

}  // namespace

std::vector<PlayedRun> PlayFolder(const fs::path& dir) {
  const fs::path replay = ContReplayBesideUs();
  PrivateFolder work;
  {
    std::ofstream script(work.path / "enter.txt");
    script << kEnterAt3;
  }
  std::vector<PlayedRun> runs{{"without input", {}, "", {}, false}, {"with Enter at 3 s", {}, "", {}, true}};
  std::vector<ChildSpec> children;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const fs::path game = work.path / ("game" + std::to_string(i));
    const std::string n = std::to_string(i);
    CopyGameFiles(dir, game);
    ChildSpec spec{replay, {"--text", (work.path / ("screen" + n)).string(), "--time-limit", std::to_string(kMachineSecondsLimit)},
                   game, work.path / ("out" + n), work.path / ("err" + n)};
    if (runs[i].continued) spec.args.insert(spec.args.end(), {"--script", (work.path / "enter.txt").string()});
    spec.args.insert(spec.args.end(), {"--", "-RUN"});
    children.push_back(spec);
  }
  const std::vector<std::optional<int>> statuses = RunChildren(children, kHostLimit);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string n = std::to_string(i);
    PlayedRun& run = runs[i];
    const std::vector<std::string> out = Lines(ReadText(work.path / ("out" + n)));
    const std::vector<std::string> err = Lines(ReadText(work.path / ("err" + n)));
    // The last line is "exit code N at T s"; without it cont-replay itself
    // failed, and what it said is on its standard error.
    int code = -1;
    char at[32] = "";
    if (out.empty() || std::sscanf(out.back().c_str(), "exit code %d at %31s s", &code, at) != 2) {
      if (statuses[i])
        throw tools::BankError("cannot play the folder: cont-replay failed" +
                               (err.empty() ? std::string() : ": " + err.front()));
      run.exit_code = std::nullopt;
      continue;
    }
    run.at = at;
    if (code != kTimedOut) run.exit_code = code;
    for (const std::string& row : Lines(ReadText(work.path / ("screen" + n))))
      if (const std::string text = Trimmed(row); !text.empty()) run.printed.push_back(text);
    for (const std::string& line : err)
      if (line.rfind("cont-replay:", 0) != 0 && !line.empty()) run.printed.push_back(line);
  }
  return runs;
}

std::vector<std::string> PlayProblems(const std::vector<PlayedRun>& runs, uint8_t credits,
                                      const std::vector<std::string>& known) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const PlayedRun& run = runs[i];
    std::string how = run.how;
    // The same end both ways (a load that fails) is said once.
    if (i + 1 < runs.size() && runs[i + 1].exit_code == run.exit_code && runs[i + 1].printed == run.printed &&
        runs[i + 1].at == run.at && !run.printed.empty()) {
      how += " and " + runs[++i].how;
    }
    const int due = run.continued && credits != 0 ? 10 : 100;
    const std::string ending = run.exit_code ? "exit code " + std::to_string(*run.exit_code) + " at " + run.at + " s" : "";
    std::string line;
    if (!run.printed.empty()) {
      const std::string message = Quoted(run.printed);
      const bool said = std::any_of(known.begin(), known.end(),
                                    [&](const std::string& k) { return k.find(message) != std::string::npos; });
      if (said) continue;
      line = "played " + how + ", the program ends with " + message + (ending.empty() ? "" : " (" + ending + ")");
    } else if (!run.exit_code) {
      line = "played " + how + ", the program is still running after " +
             (run.at.empty() ? "a minute of the host's time" : run.at + " s") +
             ", where the countdown and the fade take about 21 s";
    } else if (*run.exit_code != due) {
      line = "played " + how + ", the program ends with " + ending + " where " + std::to_string(due) + " was due";
    }
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string PlaySummary(const std::vector<PlayedRun>& runs) {
  std::string text;
  for (const PlayedRun& run : runs) {
    text += (text.empty() ? "played " : "; ") + run.how + ": exit code " +
            (run.exit_code ? std::to_string(*run.exit_code) : "none") + " at " + run.at + " s";
  }
  return text;
}

}  // namespace banktool
