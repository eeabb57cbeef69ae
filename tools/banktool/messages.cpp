/*
 * Warn goes through Error, so a change to that line's form reaches warnings too.
 */
#include "tools/banktool/messages.h"

#include <cstdio>

namespace banktool {

void Error(const std::string& message) { std::fprintf(stderr, "banktool: %s\n", message.c_str()); }

void Warn(const std::string& message) { Error("warning: " + message); }

}  // namespace banktool
