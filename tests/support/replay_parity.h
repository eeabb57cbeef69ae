// Holds the web build's runner against the native cont-replay: with
// CONT_REPLAY_WASM naming cont-replay-wasm, every RunReplay runs the native
// program, puts the folder and the outputs back as they were, runs the
// wasm one the same way, and fails the test where the exit code, what
// either printed, or any file left behind differ by a byte. The test then
// checks the wasm run's result as it would the native one's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/replay_run.h"

namespace test {

// The runner CONT_REPLAY_WASM names, if it is set.
std::optional<std::filesystem::path> ParityRunner();

// Runs `native` and then `wasm` with `args` in `directory` as above and
// returns the wasm run's result. CONT_REPLAY_PARITY_LOG, where set, names a
// file that gets one line per run compared.
ReplayResult RunBothAndCompare(const std::filesystem::path& native, const std::filesystem::path& wasm,
                               const std::filesystem::path& directory, const std::vector<std::string>& args);

}  // namespace test
