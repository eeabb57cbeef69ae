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
// through a temporary file. A folder that holds any of the three files
// already (in any case of its name, as the program finds them) is a game
// folder, perhaps a player's own: without `overwrite` it is left alone and
// tools::BankError says so. Throws tools::BankError or a standard
// exception on failure.
void WriteDemoFolder(const std::filesystem::path& directory, bool overwrite);

}  // namespace demo
