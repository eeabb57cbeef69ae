// What the tune's files share: the module's layout in memory, the
// sequencer's position, the four channels, the pitch tables, the output
// ring, the DSP's ports and the mixer's inner loops.
#pragma once

#include <array>
#include <cstdint>

#include "formats/module.h"
#include "services/services.h"
#include "pc/types.h"

// Whether ZUNKO.CFG names a Sound Blaster (2: high rate, 3: low rate): only
// then is a module loaded, played and sent to the card.
inline bool MusicDevice() { return ConfigRecord.SoundDevice == 2 || ConfigRecord.SoundDevice == 3; }

// The loader.
void DisposeModule(uint16_t Handle);

// Set when a load has finished; never cleared.
extern uint8_t ModuleLoaded;

// Periods of notes 23 down to -12: entry k is the period of note 23 - k.
inline constexpr const std::array<uint16_t, 36>& PeriodTable = format::kModPeriods;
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
inline constexpr uint8_t kModMaxInstrument = format::kModMaxInstrument;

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

// The sequencer: rows, effects, song position. One tick per output block:
// ProcessRow reads the next row, TickEffects applies the slides on the
// ticks between rows. Called by MixBlock only.
void ProcessRow();
void TickEffects();

extern uint16_t SongModule;  // the ModuleHandle given to PlayModule
extern uint8_t Speed;        // ticks per row
extern uint8_t TickCounter;  // ticks left in the current row
extern uint8_t OrderPos;
extern uint16_t PatternPos;  // pattern * 1024 + row * 16 of the next row
extern bool BreakRow;

// One of the four channels. The mixer plays `Sample` (its offset is the
// whole part of the play position) until `End`; the sequencer sets pitch
// and volume and slides them.
struct MusicChannel {
  pc::FarPtr Sample;
  uint16_t End;         // where the sample ends or wraps; 0 = stopped
  uint16_t LoopStart;
  uint16_t LoopLength;  // 0 = plays once
  uint16_t Step;        // 8.8 fixed point, bytes per output sample
  uint8_t Fraction;     // of the play position, 1/256 bytes
  uint8_t Volume;       // 0..64 (command C may set more)
  bool Muted;
  uint16_t Period;
  uint16_t TargetPeriod;
  int16_t SlideSpeed;   // shared by slide up, slide down, tone portamento
  int8_t VolumeSlide;
  bool TonePortamento;
  bool PeriodSlide;
};

inline constexpr int kChannelCount = 4;
extern MusicChannel MusicChannels[kChannelCount];

// While set the mixer mixes but runs no sequencer tick.
extern bool SequencerPaused;

// Frequency ratio of the twelve notes 0..11 to note 0; the octave below
// halves them, the octave above doubles them.
extern const double SemitoneRatios[12];
// Step of each note, index note + 12; the step of a period P is
// PitchClock div P.
extern uint16_t StepTable[36];
extern uint32_t PitchClock;

void BuildPitchTables(uint16_t Rate);
void ResetChannels();
void MuteAll();
void UnmuteAll();

// The output ring: three blocks of BlockLength unsigned 8-bit samples
// from RingBuffer; WritePos is the offset of the next block to mix.
extern uint16_t BlockLength;
extern pc::FarPtr RingBuffer;
extern uint16_t RingEnd;
extern uint16_t WritePos;

// The mixer: one sequencer tick, then the four channels into the block of
// the output ring at WritePos.
void MixBlock();

// The per-channel inner loops over Count output bytes at Block. Position
// is the play position's whole part (an offset in the sample's segment);
// Position, End and Fraction come back updated. Store writes the block,
// Add adds to what is there.
struct MixVoice {
  pc::FarPtr Position;
  uint8_t Fraction;
  uint16_t Step;
  uint8_t Volume;  // effective: channel volume * MasterVolume div 256
  uint16_t End;
  uint16_t LoopStart;
  uint16_t LoopLength;
};
void MixChannelStore(pc::FarPtr Block, uint16_t Count, MixVoice& Voice);
void MixChannelAdd(pc::FarPtr Block, uint16_t Count, MixVoice& Voice);

// The output through the DSP: the exit step, the DSP's commands and the
// interrupt that restarts it for each block.
void MusicExitProc();

extern uint16_t OutputRate;  // Hz; 0 while output is not running

// The DSP's ports, derived from SbPort.
extern uint16_t SbResetPort;
extern uint16_t SbReadPort;
extern uint16_t SbWritePort;
extern uint16_t SbAvailPort;

// Where the ring lies for the DMA controller.
extern uint8_t DmaPage;
extern uint16_t DmaAddress;

void SbReset();
void SbWrite(uint8_t Value);
void SbSetTimeConstant(uint16_t Rate);
void SbStartTransfer(uint8_t Page, uint16_t Address, uint16_t RingSize, uint16_t Block);
void SbInterrupt();

// The parts of ResetMusicGlobals, each beside the globals it clears.
void ResetPlayerStateGlobals();
void ResetModuleGlobals();
void ResetSequencerGlobals();
void ResetSoundBlasterGlobals();
