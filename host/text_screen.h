// The colour text screen's 25 rows as text: each cell's character from code
// page 437 in UTF-8, trailing blanks cut. The front ends print or record it
// (an abort line is read there).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// `cells` is the 80x25 screen of character, attribute pairs at B800:0000.
std::vector<std::string> TextScreenRows(const uint8_t* cells);

}  // namespace host
