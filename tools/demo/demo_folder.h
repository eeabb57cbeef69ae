// The whole demo game folder: the bank with the picture, the font, the
// digits and the tune, and the settings and score files.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/lib/bank_file.h"

namespace demo {

inline constexpr const char* kBankName = "zunko.-0";

// The bank's entries in the order they are stored.
std::vector<tools::BankEntry> BankEntries();

// Writes the folder's files into `directory` (made if missing), each
// through a temporary file. Throws tools::BankError or a standard
// exception on failure.
void WriteDemoFolder(const std::filesystem::path& directory);

}  // namespace demo
