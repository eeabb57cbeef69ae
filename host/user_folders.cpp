/*
 * Looks a folder up in its environment variable, then under HOME, putting both values to the same
 * absolute-path test.
 */
#include "host/user_folders.h"

#include <cstdlib>

namespace host {
namespace {

std::optional<std::filesystem::path> AbsoluteFrom(const char* variable) {
  const char* value = std::getenv(variable);
  // An empty value has its terminator as first character, so it is refused here just like a
  // relative path.
  if (!value || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> UserFolder(const char* variable, const char* under_home) {
  if (auto set = AbsoluteFrom(variable)) return set;
  if (auto home = AbsoluteFrom("HOME")) return *home / under_home;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> ConfigHome() { return UserFolder("XDG_CONFIG_HOME", ".config"); }
std::optional<std::filesystem::path> DataHome() { return UserFolder("XDG_DATA_HOME", ".local/share"); }

}  // namespace host
