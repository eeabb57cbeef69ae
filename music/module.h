// Packed modules: the loader. A loaded module is a header block (the
// ModuleHandle), a block of converted patterns and one block of 8-bit
// samples per instrument, all segment blocks.
#pragma once

#include <cstdint>
#include <string>

#include "pc/types.h"

void LoadModule(const std::string& Name, uint16_t& Handle, bool Halve);
void DisposeModule(uint16_t Handle);

// Set when a load has finished; never cleared.
extern uint8_t ModuleLoaded;
// Its globals back at zero: a part of ResetMusicGlobals.
void ResetModuleGlobals();

// Periods of notes 23 down to -12: entry k is the period of note 23 - k.
extern const uint16_t PeriodTable[36];
inline constexpr uint8_t kNoNote = 0x7F;

// The header block, addressed by these offsets. The per-instrument fields
// are words (bytes for the volume), instrument i at index i - 1.
inline constexpr uint16_t kModPatternSeg = 0;
inline constexpr uint16_t kModSampleSeg = 2;      // 0 = no sample
inline constexpr uint16_t kModSampleLength = 64;  // bytes
inline constexpr uint16_t kModLoopStart = 126;
inline constexpr uint16_t kModLoopLength = 188;   // 0 = plays once
inline constexpr uint16_t kModVolume = 250;
inline constexpr uint16_t kModSongLength = 281;
inline constexpr uint16_t kModOrder = 282;
inline constexpr uint16_t kModHeaderParas = 26;
inline constexpr uint8_t kModMaxInstrument = 31;

// A pattern cell in memory: note (-12..23 or kNoNote), instrument (0 =
// none), command, parameter.
inline constexpr uint16_t kCellNote = 0;
inline constexpr uint16_t kCellInstrument = 1;
inline constexpr uint16_t kCellCommand = 2;
inline constexpr uint16_t kCellParam = 3;

// Rewrites the 4 stored bytes of a cell at `Cell` as a pattern cell.
void ConvertCell(pc::FarPtr Cell);
// Expands the Length / 2 packed bytes at Seg:0 into Length signed 8-bit
// samples in place, halving them when asked.
void ExpandSamples(uint16_t Seg, uint16_t Length, bool Halve);
