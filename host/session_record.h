// cont --record FILE: the input as it reached the machine, one script
// event a line at its machine time, in the format cont-replay --script
// reads. Each line goes to the file as it happens, so a crash or a kill
// keeps everything before it. The file starts with comments that say how
// to replay it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/replay_script.h"

namespace host {

class SessionRecord {
 public:
  // Creates (or empties) `path` and writes the head; `program_path` and
  // `args` are the program's own command line. False with the reason in
  // `error` when the file cannot be written.
  bool Open(const std::filesystem::path& path, const std::string& program_path, const std::vector<std::string>& args,
            std::string& error);
  ~SessionRecord();
  void Write(const ScriptEvent& event);

 private:
  bool Put(const std::string& line);

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  bool failed_ = false;  // said once
};

}  // namespace host
