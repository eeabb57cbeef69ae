// The sequencer, one MixBlock per tick: rows, speed, jumps and breaks, the
// slides, notes and instruments on their own.
#include <string>
#include <vector>

#include "tests/music/music_fixture.h"

namespace {

using tools::Module;
using tools::ModuleCell;
using tools::NoteCell;
using tools::NotePeriod;

void Blocks(int n) {
  for (int i = 0; i < n; ++i) MixBlock();
}

// Blocks until the sequencer has read the row it is on and moved on, i.e.
// how many ticks the current row lasts, counted from the block after the
// one that read it.
int TicksOfRow() {
  const uint16_t row = PatternPos;
  int ticks = 0;
  while (PatternPos == row && ticks < 1000) {
    MixBlock();
    ++ticks;
  }
  return ticks;
}

class SequencerTest : public MusicTest {};

TEST_F(SequencerTest, FirstBlockReadsRowZeroOfTheFirstOrderEntry) {
  Module m = OnePattern();
  m.patterns.resize(2);
  m.patterns[1].rows[0][0] = NoteCell(5, 1);
  m.patterns[1].rows[1][0] = NoteCell(7, 1);
  m.order = {1, 0};
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    EXPECT_EQ(PatternPos, 1024);
    MixBlock();
    EXPECT_EQ(MusicChannels[0].Period, NotePeriod(5));
    EXPECT_EQ(PatternPos, 1024 + 16);
    Blocks(5);
    EXPECT_EQ(MusicChannels[0].Period, NotePeriod(5));
    MixBlock();  // six blocks later: row 1
    EXPECT_EQ(MusicChannels[0].Period, NotePeriod(7));
  });
}

TEST_F(SequencerTest, SetSpeed) {
  struct Case {
    uint8_t param;
    int ticks;
  };
  for (const Case c : {Case{0x03, 3}, Case{0x01, 1}, Case{0x7D, 125}, Case{0x00, 256}}) {
    NewMachine();
    Module m = OnePattern();
    m.patterns[0].rows[0][2] = {0, 0, tools::kCmdSetSpeed, c.param};
    WriteTune(m);
    Run(test::Returns(), [&] {
      StartSong();
      MixBlock();
      EXPECT_EQ(TicksOfRow(), c.ticks) << "F" << std::hex << int{c.param};  // the row holding it
      EXPECT_EQ(TicksOfRow(), c.ticks) << "F" << std::hex << int{c.param};  // and the next
    });
  }
}

// Order positions 0..4 play patterns 0, 3, 1, 4, 2; the commands sit in
// row 0 of pattern 0.
TEST_F(SequencerTest, PositionJumpAndPatternBreak) {
  struct Case {
    const char* what;
    std::vector<ModuleCell> cells;
    uint8_t order_pos;
  };
  const Case cases[] = {
      {"B02", {{0, 0, tools::kCmdPositionJump, 0x02}}, 2},
      {"B05", {{0, 0, tools::kCmdPositionJump, 0x05}}, 0},
      {"B7F", {{0, 0, tools::kCmdPositionJump, 0x7F}}, 0},
      {"B00", {{0, 0, tools::kCmdPositionJump, 0x00}}, 0},
      {"D20", {{0, 0, tools::kCmdPatternBreak, 0x20}}, 1},
      {"B02 D00", {{0, 0, tools::kCmdPositionJump, 0x02}, {0, 0, tools::kCmdPatternBreak, 0x00}}, 2},
      {"D00 B04", {{0, 0, tools::kCmdPatternBreak, 0x00}, {0, 0, tools::kCmdPositionJump, 0x04}}, 4},
  };
  const uint8_t order[] = {0, 3, 1, 4, 2};
  for (const Case& c : cases) {
    NewMachine();
    Module m = OnePattern();
    m.patterns.resize(5);
    for (std::size_t i = 0; i < c.cells.size(); ++i) m.patterns[0].rows[0][i] = c.cells[i];
    m.order.assign(std::begin(order), std::end(order));
    WriteTune(m);
    Run(test::Returns(), [&] {
      StartSong();
      MixBlock();
      EXPECT_EQ(OrderPos, c.order_pos) << c.what;
      EXPECT_EQ(PatternPos, order[c.order_pos] * 1024) << c.what;  // row 0 of that pattern
    });
  }
}

TEST_F(SequencerTest, PatternEndMovesOnAndTheSongRepeats) {
  Module m = OnePattern();
  m.patterns.resize(3);
  m.patterns[0].rows[0][0] = {0, 0, tools::kCmdSetSpeed, 1};
  m.order = {0, 2, 1};
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    Blocks(64);
    EXPECT_EQ(OrderPos, 1);
    EXPECT_EQ(PatternPos, 2 * 1024);
    Blocks(2 * 64);
    EXPECT_EQ(OrderPos, 0);
    EXPECT_EQ(PatternPos, 0);
  });
}

TEST_F(SequencerTest, SlideUp) {
  Module m = OnePattern();
  m.patterns[0].rows[0][0] = NoteCell(0, 1, tools::kCmdSlideUp, 2);
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    MixBlock();
    EXPECT_EQ(MusicChannels[0].Step, 128);
    EXPECT_EQ(MusicChannels[0].Period, 428);
    const uint16_t periods[] = {426, 424, 422, 420, 418};
    const uint16_t steps[] = {128, 129, 129, 130, 130};
    for (int t = 0; t < 5; ++t) {
      MixBlock();
      EXPECT_EQ(MusicChannels[0].Period, periods[t]) << "tick " << t + 1;
      EXPECT_EQ(MusicChannels[0].Step, steps[t]) << "tick " << t + 1;
    }
    MixBlock();  // the next row has no command: the slide is over
    MixBlock();
    EXPECT_EQ(MusicChannels[0].Period, 418);
  });
}

TEST_F(SequencerTest, TonePortamentoReachesItsTargetAndStops) {
  Module m = OnePattern();
  m.patterns[0].rows[0][0] = NoteCell(0, 1);
  m.patterns[0].rows[1][0] = NoteCell(2, 0, tools::kCmdTonePortamento, 20);  // to 381
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    Blocks(7);
    EXPECT_EQ(MusicChannels[0].TargetPeriod, 381);
    EXPECT_EQ(MusicChannels[0].Period, 428);  // the note itself changes nothing yet
    EXPECT_EQ(MusicChannels[0].Step, 128);
    const uint16_t periods[] = {408, 388, 381, 381, 381};
    for (uint16_t p : periods) {
      MixBlock();
      EXPECT_EQ(MusicChannels[0].Period, p);
      EXPECT_EQ(MusicChannels[0].Step, 54754 / p);
    }
  });
}

TEST_F(SequencerTest, TonePortamentoWithoutSpeedKeepsTheSlidesSign) {
  Module m = OnePattern();
  m.patterns[0].rows[0][0] = NoteCell(0, 1, tools::kCmdSlideUp, 2);
  m.patterns[0].rows[1][0] = NoteCell(-5, 0, tools::kCmdTonePortamento, 0);  // target 570
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    Blocks(7);
    EXPECT_EQ(MusicChannels[0].SlideSpeed, -2);
    EXPECT_EQ(MusicChannels[0].TargetPeriod, 570);
    for (const int p : {416, 414, 412, 410, 408}) {
      MixBlock();
      EXPECT_EQ(MusicChannels[0].Period, p);  // away from the target
    }
  });
}

// The period is held where the step division stays within 16 bits.
TEST_F(SequencerTest, SlidesHoldThePeriodAtTheLowestDivisible) {
  struct Case {
    uint16_t rate;
    uint16_t lowest;
  };
  for (const Case c : {Case{16393, 1}, Case{8196, 2}}) {
    NewMachine();
    Module m = OnePattern();
    m.patterns[0].rows[0][0] = NoteCell(23, 1, tools::kCmdSlideUp, 0xFF);  // 113 - 255 per tick
    m.patterns[0].rows[0][1] = {0, 1, tools::kCmdTonePortamento, 0};       // period 0, no speed
    WriteTune(m);
    Run(test::Returns(), [&] {
      StartSong();
      BuildPitchTables(c.rate);
      Blocks(2);
      for (const MusicChannel& ch : {MusicChannels[0], MusicChannels[1]}) {
        EXPECT_EQ(ch.Period, c.lowest) << c.rate;
        EXPECT_EQ(ch.Step, static_cast<uint16_t>(PitchClock / c.lowest)) << c.rate;
      }
    });
  }
}

TEST_F(SequencerTest, VolumeSlides) {
  struct Case {
    const char* what;
    uint8_t instrument_volume;
    std::vector<ModuleCell> rows;  // channel 0 of rows 0, 1, ...
    std::vector<uint8_t> volumes;  // after each block from the first
  };
  const Case cases[] = {
      {"A04 from 64, on through the next rows",
       64,
       {NoteCell(0, 1, tools::kCmdVolumeSlide, 0x04)},
       // A block that reads a row slides nothing.
       {64, 60, 56, 52, 48, 44, 44, 40, 36, 32, 28, 24, 24, 20, 16, 12, 8, 4, 4, 0, 0}},
      {"A40 from 62", 62, {NoteCell(0, 1, tools::kCmdVolumeSlide, 0x40)}, {62, 64, 64, 64}},
      {"a later instrument restarts from its volume",
       20,
       {NoteCell(0, 1, tools::kCmdVolumeSlide, 0x08), {0, 0, 0, 0}, {0, 1, 0, 0}},
       {20, 12, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 12, 4, 0}},
      {"A00 ends the slide", 40, {NoteCell(0, 1, tools::kCmdVolumeSlide, 0x02), {0, 0, tools::kCmdVolumeSlide, 0}},
       {40, 38, 36, 34, 32, 30, 30, 30, 30}},
      {"5 slides like A", 40, {NoteCell(0, 1, tools::kCmdPortamentoVolumeSlide, 0x03)}, {40, 37, 34, 31}},
      // Above 64, a slide down is taken as having gone below 0.
      {"C50 then A01", 10, {{0, 1, tools::kCmdSetVolume, 0x50}, {0, 0, tools::kCmdVolumeSlide, 0x01}},
       {80, 80, 80, 80, 80, 80, 80, 0, 0}},
      // ... but a slide that lands on 64 keeps it.
      {"C41 then A01", 10, {{0, 1, tools::kCmdSetVolume, 0x41}, {0, 0, tools::kCmdVolumeSlide, 0x01}},
       {65, 65, 65, 65, 65, 65, 65, 64, 63}},
  };
  for (const Case& c : cases) {
    NewMachine();
    tools::ModuleInstrument instrument{"", Flat(2000, 0x40), c.instrument_volume, 0, 0, 0};
    Module m = OnePattern(instrument);
    for (std::size_t r = 0; r < c.rows.size(); ++r) m.patterns[0].rows[r][0] = c.rows[r];
    WriteTune(m);
    Run(test::Returns(), [&] {
      StartSong();
      for (std::size_t b = 0; b < c.volumes.size(); ++b) {
        MixBlock();
        EXPECT_EQ(MusicChannels[0].Volume, c.volumes[b]) << c.what << ", block " << b;
      }
    });
  }
}

// The commands by the numbers a tracker writes into the cell, not by the
// names the program and the tools share: a module from any editor has to
// mean the same. Each is the only command of row 0, on a note with a full
// volume; two blocks in (the row read, then one tick), order {0, 1}.
TEST_F(SequencerTest, CommandsByTheTrackersNumbers) {
  struct Case {
    uint8_t command, param;
    uint16_t period;
    uint8_t volume;
    bool tone_portamento;
    uint8_t speed;
    uint16_t pattern_pos;  // after row 0 was read
  };
  const Case cases[] = {
      {0x0, 0x00, 428, 64, false, 6, 16},    // none
      {0x1, 0x02, 426, 64, false, 6, 16},    // slide up
      {0x2, 0x02, 430, 64, false, 6, 16},    // slide down
      // Tone portamento: the note is its target, the period slides from the
      // channel's last (none yet, so 0) towards it.
      {0x3, 0x02, 2, 64, true, 6, 16},
      {0x4, 0x44, 428, 64, false, 6, 16},    // vibrato: played as nothing
      {0x5, 0x03, 428, 61, true, 6, 16},     // tone portamento and volume slide
      {0xA, 0x04, 428, 60, false, 6, 16},    // volume slide
      {0xB, 0x00, 428, 64, false, 6, 0},     // position jump to order 0
      {0xC, 0x20, 428, 32, false, 6, 16},    // set volume
      {0xD, 0x00, 428, 64, false, 6, 1024},  // pattern break: on to order 1
      {0xF, 0x03, 428, 64, false, 3, 16},    // set speed
  };
  for (const Case& c : cases) {
    NewMachine();
    Module m = OnePattern();
    m.patterns.resize(2);
    m.order = {0, 1};
    m.patterns[0].rows[0][0] = {NotePeriod(0), 1, c.command, c.param};
    WriteTune(m);
    Run(test::Returns(), [&] {
      StartSong();
      MixBlock();
      const uint16_t pattern_pos = PatternPos;
      MixBlock();
      const std::string what = "command " + std::to_string(c.command);
      EXPECT_EQ(pattern_pos, c.pattern_pos) << what;
      EXPECT_EQ(MusicChannels[0].Period, c.period) << what;
      EXPECT_EQ(MusicChannels[0].Volume, c.volume) << what;
      EXPECT_EQ(MusicChannels[0].TonePortamento, c.tone_portamento) << what;
      EXPECT_EQ(Speed, c.speed) << what;
    });
  }
}

TEST_F(SequencerTest, SetVolumeAboveTheRangeIsTakenAsItIs) {
  Module m = OnePattern();
  m.patterns[0].rows[0][0] = NoteCell(12, 1, tools::kCmdSetVolume, 0x50);
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    MixBlock();
    EXPECT_EQ(MusicChannels[0].Volume, 80);
    // Sample 40h at an effective volume of 80 * 255 / 256 = 79: 80h + 19.
    EXPECT_EQ(LastBlock()[0], 0x93);
  });
}

TEST_F(SequencerTest, NoteWithoutInstrumentOnlyChangesThePitch) {
  Module m = OnePattern();
  m.instruments.push_back({"short", Flat(100, 0x40), 64, 0, 0, 0});
  m.patterns[0].rows[0][0] = NoteCell(0, 1);
  m.patterns[0].rows[1][0] = NoteCell(12, 0);
  m.patterns[0].rows[0][1] = NoteCell(0, 2);  // ends within the first block
  m.patterns[0].rows[1][1] = NoteCell(12, 0);
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    Blocks(6);
    EXPECT_EQ(MusicChannels[1].End, 0);
    const uint16_t position = MusicChannels[0].Sample.ofs;
    EXPECT_EQ(position, 6 * 328 / 2);  // step 128: half a byte per output byte
    MixBlock();
    EXPECT_EQ(MusicChannels[0].Step, 256);
    EXPECT_EQ(MusicChannels[0].Sample.ofs, position + 328);  // went on, at the new step
    EXPECT_EQ(MusicChannels[1].Step, 256);
    EXPECT_EQ(MusicChannels[1].End, 0);  // stays silent
  });
}

TEST_F(SequencerTest, InstrumentWithoutNoteRestartsAtTheCurrentStep) {
  Module m = OnePattern();
  m.patterns[0].rows[0][0] = NoteCell(0, 1);
  m.patterns[0].rows[1][0] = {0, 1, 0, 0};
  m.patterns[0].rows[0][1] = {0, 1, 0, 0};  // no note ever: the step after the reset
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    MixBlock();
    EXPECT_EQ(MusicChannels[1].Step, 0x2000);
    EXPECT_EQ(MusicChannels[1].Sample.ofs, 0);  // 2000 bytes at 32 a byte: ended
    EXPECT_EQ(MusicChannels[1].End, 0);
    Blocks(5);
    EXPECT_GT(MusicChannels[0].Sample.ofs, 0);
    MixBlock();
    EXPECT_EQ(MusicChannels[0].Step, 128);
    EXPECT_EQ(MusicChannels[0].Sample.ofs, 328 / 2);  // from 0 again, at the same step
    EXPECT_EQ(MusicChannels[0].End, 2000);
  });
}

TEST_F(SequencerTest, InstrumentWithoutSampleFallsSilent) {
  Module m = OnePattern();
  m.instruments.push_back({"empty", {}, 64, 0, 0, 0});
  m.patterns[0].rows[0][0] = NoteCell(0, 1);
  m.patterns[0].rows[1][0] = NoteCell(0, 2);
  WriteTune(m);
  Run(test::Returns(), [] {
    StartSong();
    Blocks(6);
    EXPECT_NE(LastBlock()[0], 0x80);
    MixBlock();
    EXPECT_EQ(MusicChannels[0].Sample.seg, 0);
    EXPECT_EQ(MusicChannels[0].End, 0);
    EXPECT_EQ(LastBlock(), std::vector<uint8_t>(328, 0x80));
  });
}

TEST_F(SequencerTest, MusicOffPlaysTheSongSilently) {
  Module m = OnePattern();
  m.patterns.resize(2);
  m.patterns[0].rows[0][0] = NoteCell(0, 1, tools::kCmdSetSpeed, 2);
  m.patterns[0].rows[1][0] = {0, 0, tools::kCmdPositionJump, 1};
  m.order = {0, 1};
  WriteTune(m);
  Run(test::Returns(), [] {
    ConfigRecord.MusicOff = 1;
    StartSong();
    for (int b = 0; b < 4; ++b) {
      MixBlock();
      EXPECT_EQ(LastBlock(), std::vector<uint8_t>(328, 0x80)) << "block " << b;
    }
    EXPECT_EQ(Speed, 2);
    EXPECT_EQ(OrderPos, 1);
  });
}

TEST_F(SequencerTest, FreeModulePausesAndGivesTheBlocksBack) {
  WriteTune(OnePattern());
  Run(test::Returns(), [] {
    ConfigRecord.SoundDevice = 2;
    InitBankNames();
    const uint32_t before = pc::MaxAvail();
    FreeModule();  // no module loaded yet: nothing to free
    EXPECT_EQ(pc::MaxAvail(), before);
    uint16_t h = 0;
    LoadModule("continue.mod", h, false);
    BuildPitchTables(16393);
    PlayModule(h);
    EXPECT_FALSE(SequencerPaused);
    FreeModule();
    EXPECT_TRUE(SequencerPaused);
    EXPECT_EQ(pc::MaxAvail(), before);
  });
}

}  // namespace
