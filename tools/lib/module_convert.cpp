/*
 * Converts modules between the standard layout and the program's packed one, which holds two 4-bit
 * samples in a byte and only the patterns up to the highest one played. LayoutFor gives the
 * offsets for 15 or 31 instruments, and ByteAt reads zeros past the end, so short input can be
 * walked like any other. InspectPackedModule works out counts, refusals and notes for a packed
 * entry. PackedToStandard builds on those counts, and StandardToPacked inspects its own output to
 * add warnings. InspectPackedModule reports a refusal in its result, while StandardToPacked throws
 * ModuleError.
 */
#include "tools/lib/module_convert.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tools {
namespace {

constexpr std::size_t kTagAt = format::kModTagAt;
constexpr std::size_t kTitle = format::kModTitleSize;
constexpr std::size_t kRecord = format::kModRecordSize;
constexpr std::size_t kOrders = format::kModOrderEntries;
constexpr std::size_t kMinLoopWords = format::kModMinLoopWords;

struct Layout {
  std::size_t instruments;
  std::size_t song_length_at;
  std::size_t order_at;
  std::size_t patterns_at;
};

Layout LayoutFor(uint16_t instruments) {
  return {instruments, format::ModSongLengthAt(instruments), format::ModOrderAt(instruments),
          format::ModPatternsAt(instruments)};
}

uint8_t ByteAt(std::span<const uint8_t> b, std::size_t at) { return at < b.size() ? b[at] : 0; }
// High byte first, as module files store their words.
uint16_t BigWordAt(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint16_t>(ByteAt(b, at) << 8 | ByteAt(b, at + 1));
}
std::string TagOf(std::span<const uint8_t> b) {
  std::string tag;
  for (std::size_t i = 0; i < format::kModTagSize; ++i) tag += static_cast<char>(ByteAt(b, kTagAt + i));
  return tag;
}
// Instruments count from 1. A word is two samples, which take two bytes in a standard module but
// one in a packed entry.
uint32_t WordsOf(std::span<const uint8_t> b, std::size_t instrument) {
  return BigWordAt(b, kTitle + kRecord * (instrument - 1) + format::kModLengthAt);
}

// 1 + the highest pattern number among the first `positions` order entries.
std::size_t PatternsNamed(std::span<const uint8_t> b, const Layout& at, std::size_t positions) {
  // Orders 0, 3, 1 give 4: patterns are stored by number, so the unplayed pattern 2 takes up room
  // too. With no positions the result is still 1.
  std::size_t highest = 0;
  for (std::size_t k = 0; k < positions; ++k) highest = std::max<std::size_t>(highest, ByteAt(b, at.order_at + k));
  return highest + 1;
}

// Copies `count` bytes from `from` (zeros past its end) to the end of `out`.
void CopyOut(std::span<const uint8_t> from, std::size_t at, std::size_t count, std::vector<uint8_t>& out) {
  for (std::size_t i = 0; i < count; ++i) out.push_back(ByteAt(from, at + i));
}

std::string Instrument(std::size_t i) { return "instrument " + std::to_string(i) + ": "; }

bool StartsWith(std::span<const uint8_t> b, std::size_t at, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (ByteAt(b, at + i) != static_cast<uint8_t>(text[i])) return false;
  // The whole text must lie inside the data; the zeros ByteAt supplies do not count as a match.
  return b.size() >= at + text.size();
}

// Where a played pattern sets the speed with F20h or above: newer trackers
// read those as a tempo in beats a minute, the program as ticks a row.
std::string TempoNote(std::span<const uint8_t> b, const Layout& at, std::size_t positions) {
  // Patterns are scanned in the order they are first played. The first F command found is spelled
  // out and the others are only counted.
  std::size_t found = 0;
  std::string first;
  std::vector<bool> seen(256, false);
  for (std::size_t k = 0; k < positions; ++k) {
    const uint8_t pattern = ByteAt(b, at.order_at + k);
    // A pattern that the order table repeats is scanned once, so its commands are not counted
    // again.
    if (seen[pattern]) continue;
    seen[pattern] = true;
    for (std::size_t cell = 0; cell < kModuleRows * kModuleChannels; ++cell) {
      const std::size_t c = at.patterns_at + pattern * kPatternBytes + 4 * cell;
      const uint8_t param = ByteAt(b, c + 3);
      // The command is the low half of the cell's third byte, and its parameter is the fourth
      // byte. The high half belongs to the instrument number and is masked off.
      if ((ByteAt(b, c + 2) & 0x0F) != kCmdSetSpeed || param < 0x20) continue;
      if (found++ == 0) {
        char text[256];
        // Cells run row by row: with four channels, cell 9 is row 2, channel 2. A tick is taken as
        // 0.02 s, so F7D is reported as 125 ticks or 2.50 s.
        std::snprintf(text, sizeof text,
                      "pattern %u, row %zu, channel %zu has F%02X, a tempo in newer trackers: the program takes every "
                      "F command as the speed, so a row there lasts %u ticks (%.2f s) instead",
                      pattern, cell / kModuleChannels, cell % kModuleChannels + 1, param, param, param * 0.02);
        first = text;
      }
    }
  }
  if (found > 1) first += " (and " + std::to_string(found - 1) + " more such F commands)";
  return first;
}

}  // namespace

// Looks for the signatures of other formats first, then judges by the tag. An empty result means
// only that no other format was recognised: it covers four channels and unknown tags alike, so
// 15-instrument modules, which have no tag, pass through here.
std::string OtherModuleFormat(std::span<const uint8_t> b) {
  if (StartsWith(b, 0, "Extended Module: ")) return "an XM module";
  if (StartsWith(b, 0, "IMPM")) return "an IT module";
  if (StartsWith(b, 44, "SCRM")) return "an S3M module";
  const std::string tag = TagOf(b);
  if (tag == "FLT8" || tag == "CD81" || tag == "OKTA" || tag == "OCTA") return "an 8-channel module (tag " + tag + ")";
  const auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(tag[i])) != 0; };
  std::string channels;
  // "6CHN" gives 6 and "12CH" gives 12. The tag has its full length even for short input, since
  // ByteAt fills it with zeros.
  if (digit(0) && tag.substr(1) == "CHN") channels = tag.substr(0, 1);
  if (digit(0) && digit(1) && tag.substr(2) == "CH") channels = tag.substr(0, 2);
  if (channels.empty() || channels == "4" || channels == "04") return {};
  // Picks the article by sound: "an 8-channel", "an 11-channel", but "a 12-channel".
  const bool an = channels[0] == '8' || channels == "11" || channels == "18";
  return std::string(an ? "an " : "a ") + channels + "-channel module (tag " + tag + ")";
}

// Reads the entry as the loader would. The sample lengths are collected before either refusal can
// return, because PackedToStandard needs them for refused entries as well.
PackedModuleInfo InspectPackedModule(std::span<const uint8_t> entry) {
  PackedModuleInfo info;
  const std::string tag = TagOf(entry);
  const uint16_t instruments = format::ModInstruments(format::ModHas31Instruments(tag));
  info.instruments = instruments;
  const Layout at = LayoutFor(instruments);
  // The loader reads any other format as a 4-channel module all the same;
  // what it then makes of each instrument says nothing to whoever made it.
  const std::string other = OtherModuleFormat(entry);
  const std::string read_as = other + ", not a 4-channel one: the loader reads it as a " +
                              (info.instruments == 31 ? "31" : "15") + "-instrument module";
  std::vector<std::string> instrument_notes;
  std::size_t sample_bytes = 0;
  for (std::size_t i = 1; i <= info.instruments; ++i) {
    const uint32_t words = WordsOf(entry, i);
    info.words.push_back(words);
    // One byte a word in a packed entry. The recorded length counts in full, even where the sample
    // is cut for playing, since the next sample starts after all of it.
    sample_bytes += words;
    const std::size_t record = kTitle + kRecord * (i - 1);
    const uint32_t kept = std::min<uint32_t>(words, kMaxSampleWords);
    const uint32_t loop_words = BigWordAt(entry, record + format::kModLoopLengthAt);
    if (words > kMaxSampleWords)
      instrument_notes.push_back(Instrument(i) + "its sample of " + std::to_string(words) + " words is cut to " +
                                 std::to_string(kMaxSampleWords));
    const uint32_t loop_start = BigWordAt(entry, record + format::kModLoopStartAt);
    // Checked against the cut length, not the recorded one. With 100 words kept, a loop of 20
    // words from 95 would end at 115; only 5 words, or 10 samples, lie inside, which is too short
    // to loop.
    if (loop_words >= kMinLoopWords && loop_start + loop_words > kept) {
      // What is left of the loop inside the sample is held to the same
      // least length as any loop.
      const uint32_t inside = kept - std::min(loop_start, kept);
      // A loop that starts past the end has 0 words inside: the std::min above keeps the unsigned
      // subtraction from wrapping.
      if (inside >= kMinLoopWords)
        instrument_notes.push_back(Instrument(i) + "its loop runs past the sample's end and is cut there");
      else
        instrument_notes.push_back(Instrument(i) + "its loop runs past the sample's end, and the " +
                                   std::to_string(2 * inside) +
                                   " samples of it inside are dropped (the program loops 20 or more): the sample "
                                   "plays once and stops");
    }
    // A loop length of one word is the trackers' own "no loop".
    if (loop_words > 1 && loop_words < kMinLoopWords)
      instrument_notes.push_back(Instrument(i) + "its loop of " + std::to_string(2 * loop_words) +
                                 " samples is dropped (the program loops 20 or more): the sample plays once and stops");
  }
  if (other.empty()) info.notes = std::move(instrument_notes);
  info.song_length = ByteAt(entry, at.song_length_at);
  // Must come before PatternsNamed, which would otherwise read beyond the order table for a length
  // above 128.
  if (info.song_length == 0 || info.song_length > kOrders) {
    info.refusal = (other.empty() ? "" : read_as + " and finds ") + "song length " + std::to_string(info.song_length) +
                   " (the loader plays 1 to 128 positions)";
    return info;
  }
  info.played_patterns = PatternsNamed(entry, at, info.song_length);
  if (info.played_patterns > kMaxPlayedPatterns) {
    info.refusal = (other.empty() ? "" : read_as + " and finds ") + std::to_string(info.played_patterns) +
                   " patterns played (the loader holds at most 63)";
    return info;
  }
  const std::size_t needed = at.patterns_at + info.played_patterns * kPatternBytes + sample_bytes;
  // Set before the return for other formats, so it is filled in for them too.
  info.cut_short = entry.size() < needed;
  if (!other.empty()) {
    info.notes.push_back(read_as + " and plays what that makes of its bytes");
    return info;
  }
  if (const std::string tempo = TempoNote(entry, at, info.song_length); !tempo.empty()) info.notes.push_back(tempo);
  if (info.cut_short)
    info.notes.push_back("the entry ends " + std::to_string(needed - entry.size()) +
                         " bytes before its patterns and samples do: the program plays what its memory held there");
  return info;
}

// Writes a 31-instrument module whatever the entry holds, since the M.K. tag promises that layout.
// Each packed sample byte becomes two, and sample data the entry lacks comes out as silence.
std::vector<uint8_t> PackedToStandard(std::span<const uint8_t> entry) {
  const PackedModuleInfo info = InspectPackedModule(entry);
  const Layout from = LayoutFor(static_cast<uint16_t>(info.instruments));
  const Layout to = LayoutFor(format::ModInstruments(true));
  std::vector<uint8_t> out;
  CopyOut(entry, 0, from.song_length_at, out);
  // A 15-instrument entry gets zeroed records for instruments 16 to 31, which puts the song length
  // where the larger layout has it.
  out.resize(to.song_length_at, 0);
  // Takes the song length, the byte after it and the whole order table in one run.
  CopyOut(entry, from.song_length_at, 2 + kOrders, out);
  for (const char c : std::string("M.K.")) out.push_back(static_cast<uint8_t>(c));
  const std::size_t held = info.refusal.empty() ? info.played_patterns : 0;
  // Standard players count patterns over all 128 order entries, but the entry holds only those up
  // to the highest played. If play reaches pattern 9 and an unplayed position names 12, 10
  // patterns are copied and 3 blank ones added, so that the samples start where players look for
  // them. A refused entry counts as holding none.
  const std::size_t named = std::max(held, PatternsNamed(entry, from, kOrders));
  CopyOut(entry, from.patterns_at, held * kPatternBytes, out);
  out.resize(out.size() + (named - held) * kPatternBytes, 0);
  std::size_t at = from.patterns_at + held * kPatternBytes;
  for (const uint32_t words : info.words) {
    for (uint32_t j = 0; j < words; ++j, ++at) {
      const uint8_t b = ByteAt(entry, at);
      // The earlier sample is in the high half. Each half becomes the top four bits of its own
      // byte: A3h gives A0h, then 30h.
      out.push_back(static_cast<uint8_t>(b & 0xF0));
      out.push_back(static_cast<uint8_t>(b << 4));
    }
  }
  return out;
}

// Checks everything the loader would refuse before it writes any output. Samples that end early
// only cause a warning, because ByteAt can fill them with silence.
PackedFromStandard StandardToPacked(std::span<const uint8_t> module) {
  PackedFromStandard result;
  const std::string tag = TagOf(module);
  static const char* const kOtherTags[] = {"M!K!", "4CHN", "TDZ4"};
  const bool tagged = tag == "M.K." || tag == "FLT4";
  std::string other = OtherModuleFormat(module);
  // OtherModuleFormat lets these four-channel tags through. Without this test they would count as
  // untagged and be read with the 15-instrument layout.
  if (other.empty() && std::find(std::begin(kOtherTags), std::end(kOtherTags), tag) != std::end(kOtherTags))
    other = "a module tagged \"" + tag + "\"";
  if (!other.empty())
    throw ModuleError(other + ": the program plays 4-channel modules tagged M.K. or FLT4, "
                      "or 15-instrument ones without a tag");
  const Layout at = LayoutFor(format::ModInstruments(tagged));
  // Also makes the direct read of the song length below valid, as it lies before the patterns.
  if (module.size() < at.patterns_at) throw ModuleError("too short for a module header");
  const uint8_t song_length = module[at.song_length_at];
  if (song_length == 0 || song_length > kOrders)
    throw ModuleError("song length " + std::to_string(song_length) +
                      ": the program's loader refuses it (it plays 1 to 128 positions)");
  const std::size_t played = PatternsNamed(module, at, song_length);
  if (played > kMaxPlayedPatterns)
    throw ModuleError(std::to_string(played) + " patterns played: the program's loader holds at most 63");
  std::size_t sample_bytes = 0;
  for (std::size_t i = 1; i <= at.instruments; ++i) {
    const uint32_t words = WordsOf(module, i);
    if (words > kMaxSampleWords)
      throw ModuleError(Instrument(i) + "a sample of " + std::to_string(words) +
                        " words: the program's loader keeps at most 32751");
    // Two bytes a word here, against one in InspectPackedModule.
    sample_bytes += 2 * words;
  }
  // Standard players take the pattern count from the whole order table.
  const std::size_t stored = PatternsNamed(module, at, kOrders);
  // The samples follow every stored pattern, played or not. With 13 stored and 10 played, they are
  // read from after pattern 12 but written straight after pattern 9.
  const std::size_t samples_at = at.patterns_at + stored * kPatternBytes;
  if (module.size() < samples_at)
    throw ModuleError("the file ends inside its patterns: not a " + std::string(tagged ? "" : "15-instrument ") +
                      "4-channel module");
  if (module.size() < samples_at + sample_bytes)
    result.warnings.push_back("the file ends " + std::to_string(samples_at + sample_bytes - module.size()) +
                              " bytes before its samples do; they are packed as silence");

  std::vector<uint8_t>& out = result.entry;
  // The order table is copied whole, so unplayed positions may name patterns that are left out;
  // PackedToStandard puts blank ones in their place.
  CopyOut(module, 0, at.patterns_at + played * kPatternBytes, out);
  std::size_t from = samples_at;
  for (std::size_t i = 1; i <= at.instruments; ++i) {
    // Samples lie back to back, so from runs on across instruments. Each word's two signed bytes
    // become one, the earlier in the high half, which is the order PackedToStandard unpacks.
    for (uint32_t j = 0; j < WordsOf(module, i); ++j, from += 2) {
      const auto earlier = static_cast<int8_t>(ByteAt(module, from));
      const auto later = static_cast<int8_t>(ByteAt(module, from + 1));
      out.push_back(static_cast<uint8_t>(PackedNibble(earlier) << 4 | PackedNibble(later)));
    }
  }
  // What the program will play otherwise than a tracker does.
  for (const std::string& note : InspectPackedModule(out).notes) result.warnings.push_back(note);
  return result;
}

}  // namespace tools
