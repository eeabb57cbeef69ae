// banktool's lines on standard error, one per error or warning, each
// starting with the tool's name so that they stand out among a script's.
#pragma once

#include <string>

namespace banktool {

// "banktool: MESSAGE".
void Error(const std::string& message);
// "banktool: warning: MESSAGE".
void Warn(const std::string& message);

}  // namespace banktool
