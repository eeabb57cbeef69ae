#include "music/music.h"
#include "music/music_internal.h"

#include <algorithm>

#include "services/services.h"
#include "pc/pc.h"

uint16_t SongModule;
uint8_t Speed;
uint8_t TickCounter;
uint8_t OrderPos;
uint16_t PatternPos;
bool BreakRow;

void ResetSequencerGlobals() {
  SongModule = 0;
  Speed = TickCounter = OrderPos = 0;
  PatternPos = 0;
  BreakRow = false;
}

namespace {

uint16_t PeriodOfNote(int8_t note) { return PeriodTable[23 - note]; }

uint16_t Field(uint16_t field, uint8_t instrument) { return static_cast<uint16_t>(field + 2 * (instrument - 1)); }

// The step is PitchClock div period, and the quotient has to fit 16 bits.
// A slide that would take the period below the smallest period for which
// it does (1 at 16393 Hz, 2 at 8196 Hz), through 0 included, holds it
// there; one that would pass FFFFh holds it at FFFFh. The slides work on
// the whole sum, so a period never wraps. Tone portamento from period 0
// with no speed thus plays at the smallest period instead of dividing
// by 0.
uint16_t HeldPeriod(int32_t period) {
  const int32_t lowest = static_cast<int32_t>(PitchClock / 0x10000u) + 1;
  return static_cast<uint16_t>(std::clamp<int32_t>(period, lowest, 0xFFFF));
}

void SetVolumeSlide(MusicChannel& c, uint8_t p) {
  const uint8_t up = static_cast<uint8_t>(p >> 4);
  c.VolumeSlide = up != 0 ? static_cast<int8_t>(up) : static_cast<int8_t>(-(p & 0x0F));
}

void StartInstrument(MusicChannel& c, uint8_t k) {
  c.Sample = {pc::PeekW(SongModule, Field(kModSampleSeg, k)), 0};
  c.End = pc::PeekW(SongModule, Field(kModSampleLength, k));
  c.LoopStart = pc::PeekW(SongModule, Field(kModLoopStart, k));
  c.LoopLength = pc::PeekW(SongModule, Field(kModLoopLength, k));
  c.Volume = pc::PeekB(SongModule, static_cast<uint16_t>(kModVolume + k - 1));
}

void RunCommand(MusicChannel& c, uint8_t command, uint8_t p) {
  switch (command) {
    case format::kCmdSlideUp:
      c.SlideSpeed = static_cast<int16_t>(-p);
      c.PeriodSlide = true;
      break;
    case format::kCmdSlideDown:
      c.SlideSpeed = static_cast<int16_t>(p);
      c.PeriodSlide = true;
      break;
    case format::kCmdTonePortamento:
      c.TonePortamento = true;
      if (p != 0) c.SlideSpeed = static_cast<int16_t>(p);
      break;
    case format::kCmdPortamentoVolumeSlide:
      c.TonePortamento = true;
      SetVolumeSlide(c, p);
      break;
    case format::kCmdVolumeSlide:
      SetVolumeSlide(c, p);
      break;
    case format::kCmdPositionJump:
      OrderPos = static_cast<uint8_t>(p - 1);
      BreakRow = true;
      break;
    case format::kCmdSetVolume:
      c.Volume = p;
      break;
    case format::kCmdPatternBreak:
      BreakRow = true;
      break;
    case format::kCmdSetSpeed:
      Speed = p;
      break;
    default:  // arpeggio, vibrato and the rest play as nothing
      break;
  }
}

}  // namespace

void PlayModule(uint16_t Handle) {
  if (!MusicDevice()) return;
  MuteAll();
  SongModule = Handle;
  Speed = 6;
  TickCounter = 1;
  OrderPos = 0;
  PatternPos = static_cast<uint16_t>(pc::PeekB(Handle, kModOrder) * format::kModPatternBytes);
  // Released last: the sound interrupt may tick as soon as this is clear.
  SequencerPaused = false;
  if (ConfigRecord.MusicOff == 0) UnmuteAll();
}

void FreeModule() {
  if (ModuleLoaded == 0) return;
  SequencerPaused = true;
  DisposeModule(SongModule);
}

void ProcessRow() {
  BreakRow = false;
  const uint16_t patterns = pc::PeekW(SongModule, kModPatternSeg);
  for (MusicChannel& c : MusicChannels) {
    const uint8_t note = pc::PeekB(patterns, PatternPos);
    const uint8_t instrument = pc::PeekB(patterns, static_cast<uint16_t>(PatternPos + kCellInstrument));
    const uint8_t command = pc::PeekB(patterns, static_cast<uint16_t>(PatternPos + kCellCommand));
    const uint8_t p = pc::PeekB(patterns, static_cast<uint16_t>(PatternPos + kCellParam));
    PatternPos = static_cast<uint16_t>(PatternPos + format::kModCellSize);

    c.TonePortamento = false;
    c.PeriodSlide = false;
    if (note != kNoNote) {
      const int8_t n = static_cast<int8_t>(note);
      if (command == format::kCmdTonePortamento) {
        c.TargetPeriod = PeriodOfNote(n);
      } else {
        c.Step = StepTable[n + 12];
        c.Period = PeriodOfNote(n);
      }
    }
    if (instrument != 0) StartInstrument(c, instrument);
    RunCommand(c, command, p);
  }
  // A pattern is 1024 bytes: the low ten bits are the place in it.
  static_assert(format::kModPatternBytes == 0x400);
  if (BreakRow) PatternPos &= 0xFC00;
  if ((PatternPos & 0x3FF) == 0) {
    OrderPos = static_cast<uint8_t>(OrderPos + 1);
    if (OrderPos >= pc::PeekB(SongModule, kModSongLength)) OrderPos = 0;
    PatternPos = static_cast<uint16_t>(pc::PeekB(SongModule, static_cast<uint16_t>(kModOrder + OrderPos)) *
                                       format::kModPatternBytes);
  }
}

void TickEffects() {
  for (MusicChannel& c : MusicChannels) {
    if (c.TonePortamento) {
      int32_t period;
      if (c.Period < c.TargetPeriod) {
        period = std::min<int32_t>(int32_t{c.Period} + c.SlideSpeed, c.TargetPeriod);
      } else {
        period = std::max<int32_t>(int32_t{c.Period} - c.SlideSpeed, c.TargetPeriod);
      }
      c.Period = HeldPeriod(period);
      c.Step = static_cast<uint16_t>(PitchClock / c.Period);
    } else if (c.PeriodSlide) {
      c.Period = HeldPeriod(int32_t{c.Period} + c.SlideSpeed);
      c.Step = static_cast<uint16_t>(PitchClock / c.Period);
    }
    if (c.VolumeSlide != 0) {
      const uint8_t v = static_cast<uint8_t>(c.Volume + c.VolumeSlide);
      if (v > 64) {
        c.Volume = c.VolumeSlide < 0 ? 0 : 64;
      } else {
        c.Volume = v;
      }
    }
  }
}
