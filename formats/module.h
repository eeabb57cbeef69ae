// The packed module (.4MD): the four-channel tracker module layout, with
// every sample stored as 4-bit values, two to a byte (high nibble first).
// The program's loader and sequencer read it; the tools write it and
// convert it to and from the standard module. Words in it are big-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace format {

inline constexpr uint16_t kModTitleSize = 20;

// The instrument records follow the title, 31 of them or 15.
inline constexpr uint16_t kModRecordSize = 30;
inline constexpr uint16_t kModNameSize = 22;        // the record starts with the name
inline constexpr uint16_t kModLengthAt = 22;        // sample length in words
inline constexpr uint16_t kModFinetuneAt = 24;
inline constexpr uint16_t kModVolumeAt = 25;        // 0..64
inline constexpr uint16_t kModLoopStartAt = 26;     // words
inline constexpr uint16_t kModLoopLengthAt = 28;    // words; below 10 plays once
inline constexpr uint16_t kModMinLoopWords = 10;

// Then the song length, a byte nobody reads, and the 128-entry order list;
// the 31-instrument layout has a 4-byte tag behind it, at 1080.
inline constexpr uint16_t kModOrderEntries = 128;
inline constexpr uint16_t kModTagAt = 1080;
inline constexpr uint16_t kModTagSize = 4;

// The tags that mean 31 instruments; any other 4 bytes at 1080 are read
// as the first pattern of a 15-instrument module.
inline bool ModHas31Instruments(std::string_view tag) {
  return tag == "M.K." || tag == "FLT4" || tag == "FLT8";
}
inline constexpr uint16_t ModInstruments(bool tagged) { return tagged ? 31 : 15; }
inline constexpr uint16_t ModSongLengthAt(uint16_t instruments) {
  return static_cast<uint16_t>(kModTitleSize + kModRecordSize * instruments);
}
inline constexpr uint16_t ModOrderAt(uint16_t instruments) {
  return static_cast<uint16_t>(ModSongLengthAt(instruments) + 2);
}
inline constexpr uint16_t ModPatternsAt(uint16_t instruments) {
  return static_cast<uint16_t>(ModOrderAt(instruments) + kModOrderEntries +
                               (instruments == 31 ? kModTagSize : 0));
}

// The patterns, as many as 1 + the highest number among the song's order
// entries: 64 rows of 4 cells of 4 bytes. Then the samples, instrument by
// instrument, length words each.
inline constexpr int kModRows = 64;
inline constexpr int kModChannels = 4;
inline constexpr uint16_t kModCellSize = 4;
inline constexpr uint16_t kModPatternBytes = kModRows * kModChannels * kModCellSize;

// A cell: the instrument's high nibble and the period's top four bits,
// the period's low byte, the instrument's low nibble and the command, the
// command's parameter.
inline constexpr uint8_t kModMaxInstrument = 31;

// What the program's loader can hold: its pattern block and the block of
// each sample are segment blocks of at most 4094 paragraphs.
inline constexpr uint16_t kModMaxPatterns = 63;
inline constexpr uint16_t kModMaxSampleWords = 32751;

// Notes run from -12 to 23; note 0 is period 428. Entry k of the table is
// the period of note 23 - k; a cell whose period is not in it plays no
// note.
inline constexpr int kModLowestNote = -12;
inline constexpr int kModHighestNote = 23;
inline constexpr std::array<uint16_t, 36> kModPeriods = {
    113, 120, 127, 135, 143, 151, 160, 170, 180, 190, 202, 214,
    226, 240, 254, 269, 285, 302, 320, 339, 360, 381, 404, 428,
    453, 480, 508, 538, 570, 604, 640, 678, 720, 762, 808, 856};

// The commands by number; the sequencer plays these, every other number
// (arpeggio, vibrato, ...) as nothing.
enum ModuleCommand : uint8_t {
  kCmdNone = 0x0,
  kCmdSlideUp = 0x1,
  kCmdSlideDown = 0x2,
  kCmdTonePortamento = 0x3,
  kCmdPortamentoVolumeSlide = 0x5,
  kCmdVolumeSlide = 0xA,
  kCmdPositionJump = 0xB,
  kCmdSetVolume = 0xC,
  kCmdPatternBreak = 0xD,
  kCmdSetSpeed = 0xF,
};

}  // namespace format
