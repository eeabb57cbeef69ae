// PSF parsing. Console fonts are ordered by their own glyph table, not by
// code page 437, so each text-screen byte is found through the font's
// Unicode table when it has one.
#include "host/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <map>

namespace host {

namespace {

// The Unicode code point of each code page 437 byte, so 0x80 gives 0x00C7. Parse uses it to look
// glyphs up, and also to label them when the font has no table.
constexpr char32_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x06;  // HASTAB or HASSEQ
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1StartSequence = 0xFFFE;
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;
// Neither 0xFF nor 0xFE occurs in valid UTF-8, so these markers can be told from characters by a
// single byte.
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSequence = 0xFE;

// Reads little-endian whatever the host's byte order. The caller must make sure four bytes are
// there; Parse checks for 32 before its last read at 28.
uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
         uint32_t{d[at + 3]} << 24;
}

// Decodes one UTF-8 character at `at`, moving past it; 0xFFFFFFFF when the
// bytes are not valid UTF-8.
char32_t NextUtf8(const std::vector<uint8_t>& d, size_t& at, size_t end) {
  // Read without a check, so `at` must be below `end` on entry. As an example, C3 A9 gives 3 << 6
  // | 0x29 = 0xE9.
  const uint8_t lead = d[at++];
  int more = 0;
  char32_t c = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) { more = 1; c = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { more = 2; c = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { more = 3; c = lead & 0x07; }
  else return 0xFFFFFFFF;
  for (; more > 0; --more) {
    // The offending byte is not consumed: if it is a separator, the caller still sees it and the
    // following glyphs keep their places in the table.
    if (at >= end || (d[at] & 0xC0) != 0x80) return 0xFFFFFFFF;
    c = c << 6 | (d[at++] & 0x3F);
  }
  return c;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) { return kCp437[code]; }

// Works in three steps: the header gives the layout, the font's table (or its glyph order) gives a
// map from code point to glyph, and the map then fills one bitmap for each code page 437 byte.
// Anything but an 8x16 font with all its glyphs present gives nullopt.
std::optional<PsfFont> PsfFont::Parse(const std::vector<uint8_t>& d) {
  size_t glyph_count = 0, glyph_bytes = 0, glyphs_at = 0;
  bool has_table = false, psf2 = false;
  if (d.size() >= 4 && d[0] == kPsf1Magic[0] && d[1] == kPsf1Magic[1]) {
    glyph_count = (d[2] & kPsf1Mode512) ? 512 : 256;
    has_table = (d[2] & kPsf1ModeHasTable) != 0;
    glyph_bytes = d[3];
    glyphs_at = 4;
    // PSF1 glyphs are 8 pixels wide, one byte a row, so the byte count is also the height.
    if (glyph_bytes != kHeight) return std::nullopt;
  } else if (d.size() >= 32 && std::equal(kPsf2Magic, kPsf2Magic + 4, d.begin())) {
    psf2 = true;
    // The glyphs start where the header says it ends, so a header longer than 32 bytes is skipped
    // whole.
    glyphs_at = Le32(d, 8);
    has_table = (Le32(d, 12) & kPsf2HasTable) != 0;
    glyph_count = Le32(d, 16);
    glyph_bytes = Le32(d, 20);
    // Insisting on one byte a row also keeps the divisor in the size check below from being zero.
    if (Le32(d, 24) != kHeight || Le32(d, 28) != kWidth || glyph_bytes != kHeight)
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  // The offset is tested first so that the subtraction cannot wrap, and dividing avoids a product
  // that a huge count could overflow. A 4100-byte PSF1 file holds (4100 - 4) / 16 = 256 glyphs,
  // just enough.
  if (glyph_count == 0 || glyphs_at > d.size() ||
      (d.size() - glyphs_at) / glyph_bytes < glyph_count)
    return std::nullopt;

  // Code point -> glyph index, from the table or, without one, the glyph
  // order itself taken as code page 437.
  std::map<char32_t, size_t> index;
  if (has_table) {
    size_t at = glyphs_at + glyph_count * glyph_bytes;
    // The table has one list for each glyph, in glyph order. If it is cut short, the remaining
    // glyphs simply get no code points.
    for (size_t glyph = 0; glyph < glyph_count && at < d.size(); ++glyph) {
      bool in_sequence = false;
      if (psf2) {
        while (at < d.size() && d[at] != kPsf2Separator) {
          // What follows this marker are sequences of several characters for one glyph, not single
          // ones, so they are read past until the separator.
          if (d[at] == kPsf2StartSequence) { in_sequence = true; ++at; continue; }
          const char32_t c = NextUtf8(d, at, d.size());
          // emplace keeps the first glyph when a code point comes up twice. The value for invalid
          // bytes may go in too, but no entry of kCp437 matches it.
          if (!in_sequence) index.emplace(c, glyph);
        }
        // Steps over the separator. At the end of the data this goes one past it, which the outer
        // loop's test allows for.
        ++at;
      } else {
        // Needs two whole bytes for each unit; an odd one at the end is ignored.
        while (at + 1 < d.size()) {
          const uint16_t c = static_cast<uint16_t>(d[at] | d[at + 1] << 8);
          at += 2;
          if (c == kPsf1Separator) break;
          if (c == kPsf1StartSequence) in_sequence = true;
          else if (!in_sequence) index.emplace(c, glyph);
        }
      }
    }
  } else {
    // Of a 512-glyph font only the first half can be named this way.
    for (size_t glyph = 0; glyph < 256 && glyph < glyph_count; ++glyph)
      index.emplace(kCp437[glyph], glyph);
  }

  PsfFont font;
  for (int code = 0; code < 256; ++code) {
    // A character the font lacks stays blank.
    const auto found = index.find(kCp437[code]);
    if (found == index.end()) continue;
    // Stays inside the data, as each index in the map is below the glyph_count checked above.
    const size_t at = glyphs_at + found->second * glyph_bytes;
    std::copy(d.begin() + static_cast<std::ptrdiff_t>(at),
              d.begin() + static_cast<std::ptrdiff_t>(at + kHeight), font.glyphs_[code].begin());
  }
  return font;
}

// Reads the whole file into memory, then leaves the judging to Parse. A file that cannot be
// opened, a read error and an unsuitable font all come back as nullopt.
std::optional<PsfFont> PsfFont::Load(const std::filesystem::path& path) {
  // gzread passes plain files through unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t chunk[16384];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + got);
  // gzread returns 0 at the end and a negative number on an error, so data from a failed read is
  // dropped rather than parsed.
  const bool ok = got == 0;
  gzclose(file);
  if (!ok) return std::nullopt;
  return Parse(data);
}

std::optional<PsfFont> PsfFont::LoadDefault() {
  static const char* const kCandidates[] = {
      "/usr/share/consolefonts/Lat15-VGA16.psf.gz",
      "/usr/share/consolefonts/default8x16.psf.gz",
      "/usr/share/consolefonts/Uni2-VGA16.psf.gz",
      "/usr/share/consolefonts/Lat2-VGA16.psf.gz",
  };
  // The order is the preference. A candidate that exists but does not parse is passed over like an
  // absent one.
  for (const char* candidate : kCandidates)
    if (auto font = Load(candidate)) return font;
  return std::nullopt;
}

}  // namespace host
