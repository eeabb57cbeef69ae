// Packed modules on the host (the layout in formats/module.h). Tests and
// the demo composer describe a tune here and get the entry bytes.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/module.h"

namespace tools {

struct ModuleError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

inline constexpr int kModuleRows = format::kModRows;
inline constexpr int kModuleChannels = format::kModChannels;
inline constexpr std::size_t kPatternBytes = format::kModPatternBytes;

// The period of `note` (-12..23); ModuleError outside that range.
uint16_t NotePeriod(int note);

// The commands by number, as the program's sequencer plays them.
using format::ModuleCommand;
using format::kCmdNone;
using format::kCmdSlideUp;
using format::kCmdSlideDown;
using format::kCmdTonePortamento;
using format::kCmdPortamentoVolumeSlide;
using format::kCmdVolumeSlide;
using format::kCmdPositionJump;
using format::kCmdSetVolume;
using format::kCmdPatternBreak;
using format::kCmdSetSpeed;

// One cell as the file stores it: a raw period (0 = no note; any 12-bit
// value, so fine-tuned periods can be written too), instrument 0..31
// (0 = none), command 0..15 and its parameter.
struct ModuleCell {
  uint16_t period = 0;
  uint8_t instrument = 0;
  uint8_t command = 0;
  uint8_t param = 0;
};
// A cell playing `note` (-12..23) with `instrument`.
ModuleCell NoteCell(int note, uint8_t instrument, uint8_t command = 0, uint8_t param = 0);

using ModuleRow = std::array<ModuleCell, kModuleChannels>;
struct ModulePattern {
  std::array<ModuleRow, kModuleRows> rows{};
};

// An instrument's 8-bit signed samples; only their high nibbles are kept
// (the 4-bit value is sample >> 4, rounding down). Lengths are stored in
// words, so an odd count is padded with one 0 sample; loop start and loop
// length are in samples and must be even. A loop length below 20 samples
// is read back as no loop.
struct ModuleInstrument {
  std::string name;  // up to 22 characters
  std::vector<int8_t> samples;
  uint8_t volume = 64;  // 0..64
  uint8_t finetune = 0;
  uint16_t loop_start = 0;
  uint16_t loop_length = 0;
};

enum class ModuleLayout : uint8_t {
  kInstruments31,  // the tag (normally "M.K.") at 1080, 31 instrument records
  kInstruments15,  // no tag, 15 instrument records
};

struct Module {
  std::string title;  // up to 20 characters
  ModuleLayout layout = ModuleLayout::kInstruments31;
  std::string tag = "M.K.";  // 31-instrument layout only: M.K., FLT4 or FLT8
  // Index i is instrument i + 1; at most 31 (or 15) of them.
  std::vector<ModuleInstrument> instruments;
  std::vector<ModulePattern> patterns;
  // Pattern number of each song position, 1..128 entries; the song length
  // is the number of entries. The player reads exactly 1 + the highest
  // number among them patterns, so `patterns` must hold that many.
  std::vector<uint8_t> order;
  uint8_t restart = 0;  // the byte after the song length; players ignore it
};

// The entry bytes of `module`. ModuleError when the description does not
// fit the format or when the player would read it differently from what
// it says (pattern count, loop outside the sample, odd loop points, ...).
std::vector<uint8_t> WriteModule(const Module& module);

// The offsets of the parts of an entry, for tests that damage one on
// purpose.
struct ModuleLayoutOffsets {
  std::size_t song_length;
  std::size_t order;
  std::size_t patterns;
  std::size_t samples;
};
ModuleLayoutOffsets LayoutOffsets(const Module& module);

// The 4-bit value stored for an 8-bit sample, and the 8-bit value the
// player expands it back to (the nibble as the high half of a byte).
constexpr uint8_t PackedNibble(int8_t sample) { return static_cast<uint8_t>((sample >> 4) & 0x0F); }
constexpr int8_t ExpandedSample(int8_t sample) { return static_cast<int8_t>(sample & 0xF0); }

}  // namespace tools
