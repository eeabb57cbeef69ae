// Packed modules (4-bit samples, two to a byte) and standard 4-channel
// tracker modules (8-bit samples) turned into each other. Both share the
// headers, the order table and the 1,024-byte patterns; only the sample
// data and the pattern count differ: the packed entry holds exactly the
// patterns its played order positions name, as the program's loader
// reads them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/lib/module_writer.h"

namespace tools {

// The loader's limits: one segment block per pattern set and per sample.
inline constexpr std::size_t kMaxPlayedPatterns = format::kModMaxPatterns;
inline constexpr std::size_t kMaxSampleWords = format::kModMaxSampleWords;

// A packed entry as the program's loader reads it.
struct PackedModuleInfo {
  std::size_t instruments = 0;  // 31 for the tags M.K., FLT4 and FLT8, else 15
  uint8_t song_length = 0;
  std::size_t played_patterns = 0;  // 1 + the highest played order entry
  std::vector<uint32_t> words;     // sample length in words, instrument 1 first
  // Why the loader ends the program with the damaged-entry abort; empty
  // when it takes the entry.
  std::string refusal;
  std::vector<std::string> notes;  // what it plays otherwise than the entry says
  bool cut_short = false;  // the entry ends before its patterns and samples do
};
PackedModuleInfo InspectPackedModule(std::span<const uint8_t> entry);

// What a module of another format says it is ("an XM module", "a
// 6-channel module (tag 6CHN)"), from its header; empty for the 4-channel
// layouts the program reads.
std::string OtherModuleFormat(std::span<const uint8_t> module);

// The standard 31-instrument "M.K." module of a packed entry: each 4-bit
// sample value v becomes the 8-bit value 16v; the order table is kept
// whole, with empty patterns added where its unplayed positions name
// patterns the entry does not hold, as standard players count them all.
// Bytes a short entry lacks read as 0.
std::vector<uint8_t> PackedToStandard(std::span<const uint8_t> entry);

struct PackedFromStandard {
  std::vector<uint8_t> entry;
  std::vector<std::string> warnings;
};
// The packed entry of a standard module ("M.K." or "FLT4", or the
// 15-instrument layout without a tag): the top four bits of every sample
// (an arithmetic shift right by 4), and only the patterns up to the
// highest played one. ModuleError with the reason for a module of
// another kind or one the program's loader would refuse; warnings, one
// line each, for what the program plays otherwise than a tracker does.
PackedFromStandard StandardToPacked(std::span<const uint8_t> module);

}  // namespace tools
