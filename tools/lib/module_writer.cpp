/*
 * Turns the description of a tune into the bytes of a packed module entry. WriteModule first lets
 * CheckModule refuse what the layout cannot hold, then takes the offsets from LayoutOffsets,
 * allocates the entry as zeros and fills it from front to back. The helpers that put words and
 * text check no bounds themselves, so the validation has to come first. Whatever is not written,
 * such as the records of absent instruments, stays 0.
 */
#include "tools/lib/module_writer.h"

#include <algorithm>

namespace tools {
namespace {

constexpr std::size_t kTitleSize = format::kModTitleSize;
constexpr std::size_t kInstrumentRecord = format::kModRecordSize;
constexpr std::size_t kInstrumentName = format::kModNameSize;
constexpr std::size_t kOrderEntries = format::kModOrderEntries;

uint16_t InstrumentCount(const Module& module) {
  return format::ModInstruments(module.layout == ModuleLayout::kInstruments31);
}

// High byte first, unlike the words of a PCX header: 1234h is stored as 12h, 34h.
void PutWord(std::vector<uint8_t>& out, std::size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

// Writes no terminator; a shorter text ends in the zeros the buffer was filled with.
void PutText(std::vector<uint8_t>& out, std::size_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// A word is two samples, which pack into a single byte, so this count is also the instrument's
// size in the entry in bytes. Five samples give 3 words and take 3 bytes.
std::size_t WordsOf(const ModuleInstrument& instrument) { return (instrument.samples.size() + 1) / 2; }

void CheckInstrument(const ModuleInstrument& instrument, std::size_t number) {
  const std::string which = "instrument " + std::to_string(number) + ": ";
  if (instrument.name.size() > kInstrumentName) throw ModuleError(which + "name longer than 22 characters");
  if (WordsOf(instrument) > 0xFFFF) throw ModuleError(which + "more than 65535 words of samples");
  if (instrument.volume > 64) throw ModuleError(which + "volume above 64");
  if (instrument.loop_start % 2 != 0 || instrument.loop_length % 2 != 0)
    throw ModuleError(which + "loop start and length must be even");
  // The limit includes the padding sample: with 5 samples a loop from 2 of length 4 ends at 6 and
  // passes. Without a loop the start is not checked against the sample.
  if (instrument.loop_length != 0 &&
      std::size_t{instrument.loop_start} + instrument.loop_length > WordsOf(instrument) * 2)
    throw ModuleError(which + "loop runs past the end of the sample");
}

void CheckModule(const Module& module) {
  if (module.title.size() > kTitleSize) throw ModuleError("title longer than 20 characters");
  // Any other tag makes the player read the entry as 15 instruments.
  if (module.layout == ModuleLayout::kInstruments31 && !format::ModHas31Instruments(module.tag))
    throw ModuleError("tag must be M.K., FLT4 or FLT8");
  if (module.instruments.size() > InstrumentCount(module))
    throw ModuleError("too many instruments for the layout");
  for (std::size_t i = 0; i < module.instruments.size(); ++i) CheckInstrument(module.instruments[i], i + 1);
  // Must precede the search for the highest entry, which would dereference the end of an empty
  // list.
  if (module.order.empty() || module.order.size() > kOrderEntries)
    throw ModuleError("the order list must have 1 to 128 entries");
  // The highest number counts, not how many positions there are: the order 0, 2, 1, 2 needs 3
  // patterns.
  const std::size_t needed = 1u + *std::max_element(module.order.begin(), module.order.end());
  if (module.patterns.size() != needed)
    throw ModuleError("the order list needs exactly " + std::to_string(needed) + " patterns, " +
                      std::to_string(module.patterns.size()) + " given");
  for (const ModulePattern& pattern : module.patterns)
    for (const ModuleRow& row : pattern.rows)
      for (const ModuleCell& cell : row) {
        // The period has only 12 bits in a cell; a higher one would spill into the bits of the
        // instrument number.
        if (cell.period > 0x0FFF) throw ModuleError("a period above 0FFFh");
        if (cell.instrument > format::kModMaxInstrument) throw ModuleError("an instrument number above 31");
        if (cell.command > 15) throw ModuleError("a command above 0Fh");
      }
}

}  // namespace

uint16_t NotePeriod(int note) {
  if (note < format::kModLowestNote || note > format::kModHighestNote)
    throw ModuleError("note " + std::to_string(note) + " out of range");
  // The table runs from the highest note down: note 23 is index 0 and note -12 is index 35.
  return format::kModPeriods[static_cast<std::size_t>(format::kModHighestNote - note)];
}

ModuleCell NoteCell(int note, uint8_t instrument, uint8_t command, uint8_t param) {
  return ModuleCell{NotePeriod(note), instrument, command, param};
}

ModuleLayoutOffsets LayoutOffsets(const Module& module) {
  const uint16_t instruments = InstrumentCount(module);
  const std::size_t patterns = format::ModPatternsAt(instruments);
  return ModuleLayoutOffsets{format::ModSongLengthAt(instruments), format::ModOrderAt(instruments), patterns,
                             patterns + module.patterns.size() * kPatternBytes};
}

std::vector<uint8_t> WriteModule(const Module& module) {
  CheckModule(module);
  const ModuleLayoutOffsets at = LayoutOffsets(module);
  std::size_t packed_total = 0;
  // Adds up bytes, as each word of samples packs into one.
  for (const ModuleInstrument& instrument : module.instruments) packed_total += WordsOf(instrument);
  std::vector<uint8_t> out(at.samples + packed_total, 0);

  PutText(out, 0, module.title);
  for (std::size_t i = 0; i < module.instruments.size(); ++i) {
    const ModuleInstrument& instrument = module.instruments[i];
    const std::size_t record = kTitleSize + kInstrumentRecord * i;
    PutText(out, record, instrument.name);
    PutWord(out, record + format::kModLengthAt, static_cast<uint32_t>(WordsOf(instrument)));
    out[record + format::kModFinetuneAt] = instrument.finetune;
    out[record + format::kModVolumeAt] = instrument.volume;
    // The description counts loop points in samples, the record in words; CheckInstrument has made
    // sure they are even, so halving loses nothing.
    PutWord(out, record + format::kModLoopStartAt, instrument.loop_start / 2u);
    PutWord(out, record + format::kModLoopLengthAt, instrument.loop_length / 2u);
  }
  out[at.song_length] = static_cast<uint8_t>(module.order.size());
  out[at.song_length + 1] = module.restart;
  std::copy(module.order.begin(), module.order.end(), out.begin() + static_cast<std::ptrdiff_t>(at.order));
  // The 15-instrument layout has no place for a tag, so there the field is ignored, whatever it
  // holds.
  if (module.layout == ModuleLayout::kInstruments31) PutText(out, format::kModTagAt, module.tag);

  std::size_t cell_at = at.patterns;
  for (const ModulePattern& pattern : module.patterns)
    for (const ModuleRow& row : pattern.rows)
      for (const ModuleCell& cell : row) {
        // The instrument number is split around the period: instrument 1Fh, period 1ACh, command
        // 0Ch and parameter 20h become 11h, ACh, FCh, 20h.
        out[cell_at] = static_cast<uint8_t>((cell.instrument & 0xF0) | (cell.period >> 8));
        out[cell_at + 1] = static_cast<uint8_t>(cell.period & 0xFF);
        out[cell_at + 2] = static_cast<uint8_t>(((cell.instrument & 0x0F) << 4) | cell.command);
        out[cell_at + 3] = cell.param;
        cell_at += format::kModCellSize;
      }

  std::size_t sample_at = at.samples;
  for (const ModuleInstrument& instrument : module.instruments) {
    const std::vector<int8_t>& s = instrument.samples;
    for (std::size_t j = 0; j < s.size(); j += 2) {
      // The earlier sample takes the high nibble, and an odd last one is paired with 0: the
      // samples 35h, -1, 7Fh become the bytes 3Fh, 70h.
      const uint8_t later = j + 1 < s.size() ? PackedNibble(s[j + 1]) : 0;
      out[sample_at++] = static_cast<uint8_t>((PackedNibble(s[j]) << 4) | later);
    }
  }
  return out;
}

}  // namespace tools
