// A whole number as a word of a command line or a script: all of the word,
// in the given base, within [low, high]; anything else is refused.
#pragma once

#include <charconv>
#include <string>

namespace host {

template <typename T>
bool ParseWhole(const std::string& word, int base, T& value, long long low, long long high) {
  long long v = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, v, base);
  if (ec != std::errc() || ptr != end || v < low || v > high) return false;
  value = static_cast<T>(v);
  return true;
}

}  // namespace host
