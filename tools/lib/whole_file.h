// Whole files on the host, read at once and written in one piece: what the
// tools read their sources and banks with and write every file with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace tools {

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The bytes of a regular file of at most 2^31 - 1 bytes (what an entry's
// sizes hold). FileError on failure, and at once, before opening it, for a
// FIFO, a device, a folder or a larger file.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
// Writes through a temporary file in the same directory and renames it
// over `path`; with `replace` false an existing `path` is left alone and
// FileError is thrown.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     bool replace = true);

}  // namespace tools
