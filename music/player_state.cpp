/*
 * Holds the channel, pitch and ring state that the sequencer and the mixer share. BuildPitchTables
 * has to run before notes play, as a step of 0 holds the play position still.
 */
#include "music/music.h"
#include "music/music_internal.h"

#include <algorithm>
#include <cmath>
#include <iterator>


uint8_t MasterVolume;
MusicChannel MusicChannels[kChannelCount];
bool SequencerPaused;

const double SemitoneRatios[12] = {1.000, 1.059, 1.122, 1.189, 1.260, 1.335,
                                   1.414, 1.498, 1.587, 1.682, 1.782, 1.888};
uint16_t StepTable[36];
uint32_t PitchClock;

uint16_t BlockLength;
pc::FarPtr RingBuffer;
uint16_t RingEnd;
uint16_t WritePos;

void ResetPlayerStateGlobals() {
  MasterVolume = 0;
  std::fill(std::begin(MusicChannels), std::end(MusicChannels), MusicChannel{});
  SequencerPaused = false;
  std::fill(std::begin(StepTable), std::end(StepTable), uint16_t{0});
  PitchClock = 0;
  BlockLength = 0;
  RingBuffer = {};
  RingEnd = 0;
  WritePos = 0;
}

void BuildPitchTables(uint16_t Rate) {
  // Rate is never 0 here: StartOutput passes 16393 or 8196.
  const double K = 8192.0 * 256.0 / Rate;
  for (int n = -12; n <= 23; ++n) {
    // Division alone would give octave 0 for -11..-1 and so a negative index below.
    const int octave = n < 0 ? -1 : n / 12;  // floor(n / 12) for -12..23
    const double ratio = SemitoneRatios[n - 12 * octave] * std::ldexp(1.0, octave);
    StepTable[n + 12] = static_cast<uint16_t>(std::llround(ratio * K) & 0xFFFF);
  }
  // At 16393 Hz K is about 127.93: note 0 steps by 128, and PitchClock is 54754.
  PitchClock = static_cast<uint32_t>(std::llround(428.0 * K));
}

void ResetChannels() {
  for (MusicChannel& c : MusicChannels) {
    c.Step = 0x2000;
    c.SlideSpeed = 0;
    // Stops the channel only together with LoopLength 0; otherwise the mixer wraps to LoopStart.
    c.End = 0;
    c.LoopStart = 0;
    c.LoopLength = 0;
    c.TargetPeriod = 0;
    c.TonePortamento = false;
    c.PeriodSlide = false;
  }
}

// Rows still advance while muted, and channel 0 still fills the block with silence.
void MuteAll() {
  for (MusicChannel& c : MusicChannels) c.Muted = true;
}

void UnmuteAll() {
  for (MusicChannel& c : MusicChannels) c.Muted = false;
}
