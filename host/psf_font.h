// An 8x16 console font in PC Screen Font format (PSF1 or PSF2, gzipped as
// the system keeps them), indexed by the text screen's code page 437.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace host {

class PsfFont {
 public:
  static constexpr int kWidth = 8;
  static constexpr int kHeight = 16;
  // From unpacked PSF data; nothing when the data is not an 8x16 font.
  static std::optional<PsfFont> Parse(const std::vector<uint8_t>& data);
  // From a gzipped (or plain) PSF file.
  static std::optional<PsfFont> Load(const std::filesystem::path& path);
  // The first of the usual VGA console fonts that loads.
  static std::optional<PsfFont> LoadDefault();
  // 16 rows for a text-screen character, bit 7 the leftmost pixel.
  const std::array<uint8_t, kHeight>& Glyph(uint8_t cp437) const { return glyphs_[cp437]; }

 private:
  std::array<std::array<uint8_t, kHeight>, 256> glyphs_{};
};

// The character that a text-screen byte shows.
char32_t Cp437ToUnicode(uint8_t code);

}  // namespace host
