// State shared by the sequencer, the mixer and the output.
#pragma once

#include <cstdint>

#include "pc/types.h"

// The music's master volume, 255 = full; the fade lowers it.
extern uint8_t MasterVolume;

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

// The output ring: three blocks of BlockLength unsigned 8-bit samples
// from RingBuffer; WritePos is the offset of the next block to mix.
extern uint16_t BlockLength;
extern pc::FarPtr RingBuffer;
extern uint16_t RingEnd;
extern uint16_t WritePos;

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetMusicGlobals();

void BuildPitchTables(uint16_t Rate);
void ResetChannels();
void MuteAll();
void UnmuteAll();
