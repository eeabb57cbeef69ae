// What the modding-kit tests share: the built tools run as a user runs
// them, the demo folder, and a bank's entries as plain bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/replay_run.h"
#include "tools/lib/bank_file.h"

namespace kit {

namespace fs = std::filesystem;

// banktool run in `directory` with `args`, ended with 124 after a minute.
test::ReplayResult Banktool(const fs::path& directory, const std::vector<std::string>& args);

// Writes the demo game folder with make-demo.
void MakeDemo(const fs::path& directory);

// The bank's entries in their order, unpacked.
std::vector<tools::BankEntry> BankEntries(const fs::path& bank);
std::vector<uint8_t>& EntryData(std::vector<tools::BankEntry>& entries, const std::string& name);

// One whole run of the program in `game`: every frame shown and the sound.
struct Run {
  int exit_code = -1;
  std::map<std::string, std::vector<uint8_t>> frames;  // file name -> PNG bytes
  std::vector<uint8_t> wav;
};
Run ReplayRun(const fs::path& game);

}  // namespace kit
