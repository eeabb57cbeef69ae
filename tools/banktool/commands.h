// The commands of banktool beyond list, extract and verify, each in a file
// of its own. Errors are thrown (tools::BankError and the format errors);
// warnings go to standard error as one line each (messages.h).
#pragma once

#include <string>
#include <vector>

#include "tools/lib/bank_file.h"

namespace banktool {

// export BANK DIR: every entry as stored and in its modern form, then the
// pack command that rebuilds the bank from them, starting with `self`,
// the name banktool was run by. Exit status.
int Export(const std::string& bank_path, const std::string& dir, bool force, const std::string& self);

// pack BANK WORD...: each WORD is ENTRY=SOURCE or a plain file named as
// its entry. With `lend_digit_colours` a picture PNG gives up the indices
// whose colours the digits and the font need.
int Pack(const std::string& bank_path, const std::vector<std::string>& words, const tools::PackOptions& options,
         bool lend_digit_colours);

// check DIR: what the program will do wrong or show wrong in that game
// folder, one line each on standard output; 1 if there is anything.
int Check(const std::string& dir);

}  // namespace banktool
