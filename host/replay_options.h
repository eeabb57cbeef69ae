// The command line of cont-replay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pc/types.h"

namespace host {

struct Shot {
  pc::Time time = 0;
  std::filesystem::path file;
};

struct ReplayOptions {
  bool help = false;
  bool version = false;
  std::string name = "cont";
  std::optional<std::filesystem::path> script;
  std::vector<Shot> shots;
  std::optional<std::filesystem::path> frames_dir;
  std::optional<std::filesystem::path> wav;
  std::optional<std::filesystem::path> text;
  std::optional<uint16_t> heap_kib;
  bool sound_card = true;
  bool mouse = true;
  pc::Time time_limit = 600 * pc::kSecond;
  std::vector<std::string> args;  // the program's command line
  // A lone "--" or a first word that is no option was given: the program's
  // command line, which may then be empty, was asked for.
  bool args_given = false;
};

// What --help prints, and a wrong command line after its one line.
extern const char* const kReplayUsage;
extern const char* const kReplayVersion;

// Parses argv[1..]. On a bad option, or with no program command line at
// all, returns false with `error` saying what is wrong.
bool ParseReplayOptions(const std::vector<std::string>& argv, ReplayOptions& options,
                        std::string& error);

}  // namespace host
