#include "music/music.h"
#include "music/music_internal.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "services/services.h"
#include "bank/bank.h"
#include "pc/pc.h"

uint8_t ModuleLoaded;

void ResetModuleGlobals() { ModuleLoaded = 0; }

namespace {

// The header bytes zeroed before filling; the last six of its 416 bytes
// lie past every field, and the loader reads the small records through
// them.
constexpr uint16_t kHeaderFieldsSize = 410;
constexpr uint16_t kScratch = 410;

constexpr uint16_t kPatternParas = format::kModPatternBytes / 16;
// The pattern block (at most 4094 paragraphs) and its 16-bit byte count
// hold at most 63 patterns.
static_assert(format::kModMaxPatterns * kPatternParas <= 4094);
// The longest sample one AllocSegmentBlock request (at most 4094
// paragraphs, one of them spare) can hold: 4093 paragraphs, kept even.
constexpr uint32_t kMaxSampleBytes = format::kModMaxSampleWords * 2u;
static_assert(kMaxSampleBytes == 65502);
constexpr uint32_t kMinLoopBytes = format::kModMinLoopWords * 2u;

uint16_t BigEndianAt(uint16_t seg, uint16_t ofs) {
  return static_cast<uint16_t>((pc::PeekB(seg, ofs) << 8) | pc::PeekB(seg, static_cast<uint16_t>(ofs + 1)));
}

// Reads Count (at most 6) bytes of the entry into the header's scratch
// bytes; what a short entry does not supply reads as zeros.
void ReadScratch(uint16_t Handle, uint16_t Count) {
  pc::FillMem({Handle, kScratch}, 6, 0);
  BankRead({Handle, kScratch}, Count);
}

uint16_t InstrumentField(uint16_t field, int i) { return static_cast<uint16_t>(field + 2 * (i - 1)); }

// A module the player cannot play without reading past its own blocks:
// end the program naming the entry, as a damaged bank entry does.
[[noreturn]] void ModuleDamaged(const std::string& entry) { BankEntryDamaged(entry); }

// Skips the packed bytes of a sample too long to keep, in steps that fit
// BankSkip's 16-bit distance.
void SkipPacked(uint32_t count) {
  while (count > 0) {
    const uint32_t part = std::min<uint32_t>(count, 0x7FFF);
    BankSkip(static_cast<int16_t>(part));
    count -= part;
  }
}

}  // namespace

void ConvertCell(pc::FarPtr Cell) {
  const uint8_t b0 = pc::PeekB(Cell.seg, Cell.ofs);
  const uint8_t b1 = pc::PeekB(Cell.seg, static_cast<uint16_t>(Cell.ofs + 1));
  const uint8_t b2 = pc::PeekB(Cell.seg, static_cast<uint16_t>(Cell.ofs + 2));
  const uint16_t period = static_cast<uint16_t>((b0 & 0x0F) * 256 + b1);
  uint8_t note = kNoNote;
  if (period != 0) {
    int low = 0;
    int high = 35;
    while (high >= low) {
      const int mid = (low + high) / 2;
      if (period > PeriodTable[mid]) {
        low = mid + 1;
      } else if (period < PeriodTable[mid]) {
        high = mid - 1;
      } else {
        note = static_cast<uint8_t>(23 - mid);
        break;
      }
    }
  }
  uint8_t instrument = static_cast<uint8_t>((b0 & 0xF0) | (b2 >> 4));
  // The header holds 31 instruments; a higher number would make the
  // sequencer read past it, so such a cell plays no instrument.
  if (instrument > kModMaxInstrument) instrument = 0;
  pc::PokeB(Cell.seg, static_cast<uint16_t>(Cell.ofs + kCellNote), note);
  pc::PokeB(Cell.seg, static_cast<uint16_t>(Cell.ofs + kCellInstrument), instrument);
  pc::PokeB(Cell.seg, static_cast<uint16_t>(Cell.ofs + kCellCommand), static_cast<uint8_t>(b2 & 0x0F));
}

void ExpandSamples(uint16_t Seg, uint16_t Length, bool Halve) {
  std::vector<uint8_t> s(Length);
  const uint16_t packed = static_cast<uint16_t>(Length / 2);
  pc::CopyFromArena({Seg, 0}, s.data(), packed);
  // Downwards, so each packed byte is read before its two samples
  // overwrite it.
  for (int j = packed - 1; j >= 0; --j) {
    const uint8_t b = s[j];
    s[2 * j + 1] = static_cast<uint8_t>((b << 4) & 0xFF);
    s[2 * j] = static_cast<uint8_t>(b & 0xF0);
  }
  if (Halve) {
    for (uint8_t& v : s) v = static_cast<uint8_t>(static_cast<int8_t>(v) / 2);
  }
  pc::CopyToArena(s.data(), {Seg, 0}, Length);
}

void LoadModule(const std::string& Name, uint16_t& Handle, bool Halve) {
  if (!MusicDevice()) return;
  // A name shorter than its three-letter extension loses all of it.
  std::string entry = Name.substr(0, Name.size() >= 3 ? Name.size() - 3 : 0);
  entry += "4md";
  BankOpen(entry);

  Handle = AllocSegmentBlock(kModHeaderParas);
  pc::FillMem({Handle, 0}, kHeaderFieldsSize, 0);

  BankSeek(format::kModTagAt);
  ReadScratch(Handle, format::kModTagSize);
  char tag[format::kModTagSize];
  pc::CopyFromArena({Handle, kScratch}, tag, format::kModTagSize);
  const int count = format::ModInstruments(format::ModHas31Instruments({tag, format::kModTagSize}));

  // The stored word counts: a sample too long to keep is cut, and the
  // rest of its packed bytes is skipped so the later samples stay in step.
  uint32_t words[kModMaxInstrument + 1] = {};
  BankSeek(format::kModTitleSize);
  // A record is read in two halves after its name: length in words,
  // fine-tune and volume, then the loop's start and length in words.
  static_assert(format::kModLengthAt == format::kModNameSize &&
                format::kModLoopStartAt == format::kModLengthAt + 4 &&
                format::kModLoopStartAt + 4 == format::kModRecordSize);
  for (int i = 1; i <= count; ++i) {
    BankSkip(format::kModNameSize);
    ReadScratch(Handle, 4);
    words[i] = BigEndianAt(Handle, kScratch);
    const uint8_t volume = pc::PeekB(Handle, kScratch + (format::kModVolumeAt - format::kModLengthAt));
    ReadScratch(Handle, 4);
    const uint32_t length = std::min(words[i] * 2, kMaxSampleBytes);
    uint32_t loop_start = BigEndianAt(Handle, kScratch) * 2u;
    uint32_t loop_length = BigEndianAt(Handle, kScratch + (format::kModLoopLengthAt - format::kModLoopStartAt)) * 2u;
    if (loop_length < kMinLoopBytes) loop_length = 0;
    // A loop past the sample's end would have the mixer play what lies
    // beyond the sample block: keep the part of it inside the sample.
    if (loop_start + loop_length > length) {
      loop_start = std::min(loop_start, length);
      loop_length = length - loop_start;
      if (loop_length < kMinLoopBytes) loop_length = 0;
    }
    pc::PokeW(Handle, InstrumentField(kModSampleLength, i), static_cast<uint16_t>(length));
    pc::PokeB(Handle, static_cast<uint16_t>(kModVolume + i - 1), volume);
    pc::PokeW(Handle, InstrumentField(kModLoopStart, i), static_cast<uint16_t>(loop_start));
    pc::PokeW(Handle, InstrumentField(kModLoopLength, i), static_cast<uint16_t>(loop_length));
  }

  BankRead({Handle, kModSongLength}, 1);
  BankSkip(1);
  BankRead({Handle, kModOrder}, format::kModOrderEntries);
  const uint8_t song_length = pc::PeekB(Handle, kModSongLength);
  // No song position, or more than the order table holds: nothing to play.
  if (song_length == 0 || song_length > format::kModOrderEntries) ModuleDamaged(entry);
  uint16_t patterns = 0;
  for (uint16_t k = 0; k < song_length; ++k)
    patterns = std::max<uint16_t>(patterns, pc::PeekB(Handle, static_cast<uint16_t>(kModOrder + k)));
  ++patterns;
  if (patterns > format::kModMaxPatterns) ModuleDamaged(entry);

  if (count == 31) BankSkip(format::kModTagSize);

  const uint16_t pattern_seg = AllocSegmentBlock(static_cast<uint16_t>(patterns * kPatternParas));
  pc::PokeW(Handle, kModPatternSeg, pattern_seg);
  const uint16_t pattern_bytes = static_cast<uint16_t>(patterns * format::kModPatternBytes);
  BankRead({pattern_seg, 0}, pattern_bytes);
  for (uint32_t cell = 0; cell < pattern_bytes; cell += format::kModCellSize)
    ConvertCell({pattern_seg, static_cast<uint16_t>(cell)});

  for (int i = 1; i <= kModMaxInstrument; ++i) {
    const uint16_t length = pc::PeekW(Handle, InstrumentField(kModSampleLength, i));
    if (length == 0) continue;
    const uint16_t seg = AllocSegmentBlock(static_cast<uint16_t>(length / 16 + 1));
    pc::PokeW(Handle, InstrumentField(kModSampleSeg, i), seg);
    BankRead({seg, 0}, static_cast<uint16_t>(length / 2));
    SkipPacked(words[i] - length / 2u);
    ExpandSamples(seg, length, Halve);
  }

  BankClose();
  ModuleLoaded = 1;
}

void DisposeModule(uint16_t Handle) {
  if (!MusicDevice()) return;
  for (int i = kModMaxInstrument; i >= 1; --i) {
    const uint16_t seg = pc::PeekW(Handle, InstrumentField(kModSampleSeg, i));
    if (seg != 0) FreeSegmentBlock(seg);
  }
  FreeSegmentBlock(pc::PeekW(Handle, kModPatternSeg));
  FreeSegmentBlock(Handle);
}
