// What the benchmarks run on: a demo game folder made by the built
// make-demo, and a bank holding one large entry of mixed content, both in
// a scratch directory that goes when the program ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct BenchData {
  std::filesystem::path root;          // scratch directory, removed at exit
  std::filesystem::path demo_dir;      // for the whole-program runs only
  std::filesystem::path demo_bank_dir; // a copy of the demo folder for the bank benchmarks
  std::filesystem::path mixed_dir;     // a folder whose bank holds kMixedName
  std::filesystem::path replay;        // the built cont-replay
  std::filesystem::path replay_wasm;   // the web build's runner (CONT_REPLAY_WASM), or empty
  std::filesystem::path banktool;      // the built banktool, cont-replay beside it
  std::filesystem::path lone_banktool; // a copy of it with no cont-replay beside it
};

inline constexpr const char* kMixedName = "MIXED.BIN";
inline constexpr std::size_t kMixedSize = 1 << 20;

// 1 MiB of 64 KiB runs of an 8-bit picture, English-like text and random
// bytes in turn: what a bank of game data holds, in one entry. The same
// bytes every time.
std::vector<uint8_t> MixedContent();

// Builds the folders; throws std::runtime_error with the reason when a
// tool is missing or fails.
BenchData PrepareBenchData();
void RemoveBenchData(const BenchData& data);

// Runs `argv` (argv[0] a path) in `directory` with standard output captured
// and standard error discarded; returns the exit status (-1 when the child
// did not exit normally).
int RunChild(const std::filesystem::path& directory, const std::vector<std::string>& argv,
             std::string& out);

}  // namespace bench
