/*
 * Turns the screen's cells into one UTF-8 string a row, noting while it appends where the last
 * non-blank character ended and cutting the row there.
 */
#include "host/text_screen.h"

#include "host/psf_font.h"

namespace host {

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// Handles code points up to U+FFFF, in one to three bytes: U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::vector<std::string> TextScreenRows(const uint8_t* cells) {
  std::vector<std::string> rows(kRows);
  for (int row = 0; row < kRows; ++row) {
    std::string& line = rows[row];
    size_t kept = 0;
    for (int column = 0; column < kColumns; ++column) {
      const uint8_t c = cells[(row * kColumns + column) * 2];
      // A cell never written holds 0 and shows as a blank.
      AppendUtf8(line, c == 0 ? U' ' : Cp437ToUnicode(c));
      // Counted in bytes, not columns; a blank row leaves it 0 and comes out empty.
      if (c != ' ' && c != 0) kept = line.size();
    }
    line.resize(kept);
  }
  return rows;
}

}  // namespace host
