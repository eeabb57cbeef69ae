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
};

// The usage text, for error messages.
extern const char* const kReplayUsage;

// Parses argv[1..]. On a bad option returns false with `error` naming it.
bool ParseReplayOptions(const std::vector<std::string>& argv, ReplayOptions& options,
                        std::string& error);

}  // namespace host
