// Machine times as cont-replay reads and prints them: seconds with up to
// nine decimals, parsed exactly (no floating point, so runs repeat).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/types.h"

namespace host {

// "2", "0.5", "12.125": nothing for a negative, malformed or huge value.
std::optional<pc::Time> ParseSeconds(std::string_view text);
// Seconds with three decimals, cut (not rounded): "21.734".
std::string FormatSeconds(pc::Time t);
// Seconds with as many decimals as the time needs, at most nine: what
// ParseSeconds reads back as the same time ("3", "0.0185176").
std::string FormatExactSeconds(pc::Time t);

}  // namespace host
