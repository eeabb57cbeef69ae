#include "host/session_record.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

// A word as a shell reads it back; the head is a comment, so nothing in it
// may end its line.
std::string ShellWord(const std::string& word) {
  bool plain = !word.empty();
  for (const char c : word)
    plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_./=+:,", c) != nullptr);
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
  }
  return quoted + "'";
}

}  // namespace

bool SessionRecord::Open(const std::filesystem::path& path, const std::string& program_path,
                         const std::vector<std::string>& args, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  path_ = path;
  // The staging file takes its name from the program's, which cont-replay
  // is told with --name.
  const std::string name = std::filesystem::path(program_path).stem().string();
  std::string replay = "#   cont-replay";
  if (name != "cont") replay += " --name " + ShellWord(program_path);
  // Replayed in a copy of the game folder, wherever that is: the
  // recording by its whole path, so the line works as written there.
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  replay += " --script " + ShellWord((ec ? path : whole.lexically_normal()).string()) + " --";
  for (const std::string& arg : args) replay += ' ' + ShellWord(arg);
  if (!Put("# cont session: the input as it reached the program, at machine time in seconds.") ||
      !Put("# Replay it in a copy of the game folder as it was before the run:") || !Put(replay)) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

SessionRecord::~SessionRecord() {
  if (file_) std::fclose(file_);
}

void SessionRecord::Write(const ScriptEvent& event) {
  if (!file_ || failed_) return;
  if (Put(FormatScriptEvent(event))) return;
  failed_ = true;
  std::fprintf(stderr, "cont: cannot write the recording %s (%s); recording stopped\n", path_.c_str(),
               std::strerror(errno));
}

bool SessionRecord::Put(const std::string& line) {
  return std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
}

}  // namespace host
