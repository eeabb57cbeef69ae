// The browser's keys as the PC keyboard's set-1 scan codes. The page gets
// each key as its physical position (KeyboardEvent.code), which is what a
// scan code names too, so a layout other than US still sends the keys the
// program expects where a PC keyboard has them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace web {

// The bytes of the key's press or release, an E0 prefix first for an
// extended key; empty for a key a PC keyboard does not have.
std::vector<uint8_t> SetOneBytes(std::string_view code, bool release);

}  // namespace web
