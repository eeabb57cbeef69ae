/*
 * Converts between decimal seconds and machine times in whole nanoseconds, using integers
 * throughout. Parsing and exact formatting are inverses of each other, which recorded scripts rely
 * on.
 */
#include "host/replay_time.h"

#include <cstdio>

namespace host {

namespace {
// Far beyond any run, and safe from overflow below.
constexpr pc::Time kMaxSeconds = 1'000'000'000;
}  // namespace

std::optional<pc::Time> ParseSeconds(std::string_view text) {
  pc::Time whole = 0, fraction = 0, scale = pc::kSecond;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    whole = whole * 10 + (text[i] - '0');
    // Tested after each digit, so a long run of digits is refused before it can overflow.
    if (whole > kMaxSeconds) return std::nullopt;
  }
  const size_t whole_digits = i;
  size_t fraction_digits = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fraction_digits) {
      if (fraction_digits == 9) return std::nullopt;  // finer than a nanosecond
      // Each decimal is worth a tenth of the one before: "2.5" adds 5 * 100,000,000 to two whole
      // seconds.
      scale /= 10;
      fraction += (text[i] - '0') * scale;
    }
  }
  // Refuses leftover characters, as in "-1" or "1e3", and text without a digit, such as "."; "5."
  // and ".5" both pass.
  if (i != text.size() || whole_digits + fraction_digits == 0) return std::nullopt;
  return whole * pc::kSecond + fraction;
}

std::string FormatSeconds(pc::Time t) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(t / pc::kSecond),
                static_cast<long long>(t % pc::kSecond / pc::kMillisecond));
  return text;
}

std::string FormatExactSeconds(pc::Time t) {
  std::string text = std::to_string(t / pc::kSecond);
  if (const pc::Time fraction = t % pc::kSecond; fraction != 0) {
    char digits[16];
    // Padding to nine digits keeps leading zeros: 18517600 becomes ".018517600", then loses its
    // trailing zeros. Whole seconds skip this step, so "10" keeps its zero.
    std::snprintf(digits, sizeof digits, ".%09lld", static_cast<long long>(fraction));
    text += digits;
    while (text.back() == '0') text.pop_back();
  }
  return text;
}

}  // namespace host
