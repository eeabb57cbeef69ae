// The packed module loader: cell conversion, sample expansion, both
// layouts, the pattern count, the entry name and the limits of the format.
#include <array>

#include "tests/music/music_fixture.h"

namespace {

using tools::Module;
using tools::ModuleInstrument;

struct CellCase {
  std::array<uint8_t, 4> stored;
  std::array<uint8_t, 4> converted;
};

class ModuleTest : public MusicTest {};

TEST_F(ModuleTest, CellConversion) {
  const CellCase cases[] = {
      {{0x11, 0xAC, 0x2C, 0x05}, {0x00, 18, 0x0C, 0x05}},     // period 428: note 0
      {{0x12, 0x34, 0x56, 0x78}, {kNoNote, 21, 0x06, 0x78}},   // 564 is no table period
      {{0x00, 0x00, 0x00, 0x00}, {kNoNote, 0, 0x00, 0x00}},    // nothing
      {{0x03, 0x58, 0x10, 0x00}, {0xF4, 1, 0x00, 0x00}},      // 856: note -12
      {{0x10, 0x71, 0xFF, 0xFF}, {23, 31, 0x0F, 0xFF}},       // 113: note 23, instrument 31
      {{0x01, 0xAD, 0x00, 0x00}, {kNoNote, 0, 0x00, 0x00}},    // 429: fine-tuned, no note
      {{0x00, 0x70, 0x00, 0x00}, {kNoNote, 0, 0x00, 0x00}},    // 112: below the table
      {{0x21, 0xAC, 0x03, 0x10}, {0x00, 0, 0x03, 0x10}},      // instrument 32: none
      {{0xF1, 0xAC, 0xF3, 0x10}, {0x00, 0, 0x03, 0x10}},      // instrument 255: none
  };
  for (const CellCase& c : cases) {
    std::array<uint8_t, 4> got{};
    Run(test::Returns(), [&] {
      const pc::FarPtr cell = pc::GetMem(4);
      pc::CopyToArena(c.stored.data(), cell, 4);
      ConvertCell(cell);
      pc::CopyFromArena(cell, got.data(), 4);
    });
    EXPECT_EQ(got, c.converted) << std::hex << int{c.stored[0]} << " " << int{c.stored[1]} << " "
                                << int{c.stored[2]} << " " << int{c.stored[3]};
  }
}

TEST_F(ModuleTest, SampleExpansion) {
  struct Case {
    bool halve;
    std::array<uint8_t, 4> expanded;
  };
  for (const Case& c : {Case{false, {0x70, 0xF0, 0x80, 0x00}}, Case{true, {0x38, 0xF8, 0xC0, 0x00}}}) {
    std::array<uint8_t, 4> got{};
    Run(test::Returns(), [&] {
      const uint16_t seg = static_cast<uint16_t>(pc::GetMem(32).seg + 1);
      const uint8_t packed[] = {0x7F, 0x80, 0xEE, 0xEE};  // the last two must be overwritten
      pc::CopyToArena(packed, {seg, 0}, 4);
      ExpandSamples(seg, 4, c.halve);
      pc::CopyFromArena({seg, 0}, got.data(), 4);
    });
    EXPECT_EQ(got, c.expanded) << "halve " << c.halve;
  }
}

// A 31-instrument module exercising every header field.
Module FieldModule() {
  Module m;
  m.instruments.resize(4);
  m.instruments[0] = {"bass", {0x70, -0x10, 0x20, -0x80}, 40, 0, 0, 0};
  m.instruments[1] = {"nine words of loop", std::vector<int8_t>(100, 0x10), 64, 0, 10, 18};
  m.instruments[2] = {"ten words of loop", std::vector<int8_t>(100, 0x10), 12, 0, 60, 20};
  m.instruments[3] = {"empty", {}, 33, 0, 0, 0};
  m.patterns.resize(2);
  m.patterns[1].rows[5][2] = tools::NoteCell(0, 3, 0xC, 0x05);
  m.patterns[1].rows[63][3] = {564, 3, 0x6, 0x78};
  m.order = {1, 0, 1};
  return m;
}

TEST_F(ModuleTest, ThirtyOneInstrumentsFillTheHeader) {
  WriteTune(FieldModule());
  uint16_t handle = 0;
  std::vector<uint8_t> header(410), sample1(4), cell_a(4), cell_b(4);
  std::vector<uint16_t> segs(5);
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 2;
    handle = LoadTune();
    pc::CopyFromArena({handle, 0}, header.data(), 410);
    for (int i = 1; i <= 4; ++i) segs[i] = pc::PeekW(handle, static_cast<uint16_t>(kModSampleSeg + 2 * (i - 1)));
    pc::CopyFromArena({segs[1], 0}, sample1.data(), 4);
    const uint16_t patterns = pc::PeekW(handle, kModPatternSeg);
    pc::CopyFromArena({patterns, 1024 + 5 * 16 + 2 * 4}, cell_a.data(), 4);
    pc::CopyFromArena({patterns, 1024 + 63 * 16 + 3 * 4}, cell_b.data(), 4);
  });
  auto word = [&](int at) { return header[at] | header[at + 1] << 8; };
  EXPECT_EQ(ModuleLoaded, 1);
  EXPECT_EQ(word(kModSampleLength), 4);
  EXPECT_EQ(word(kModSampleLength + 2), 100);
  EXPECT_EQ(word(kModSampleLength + 6), 0);
  EXPECT_EQ(header[kModVolume], 40);
  EXPECT_EQ(header[kModVolume + 2], 12);
  EXPECT_EQ(header[kModVolume + 3], 33);
  EXPECT_EQ(word(kModLoopStart + 2), 10);
  EXPECT_EQ(word(kModLoopLength + 2), 0);   // 9 words is no loop
  EXPECT_EQ(word(kModLoopStart + 4), 60);
  EXPECT_EQ(word(kModLoopLength + 4), 20);  // 10 words is a loop of 20
  EXPECT_NE(segs[1], 0);
  EXPECT_NE(segs[3], 0);
  EXPECT_EQ(segs[4], 0);  // no sample, no block
  EXPECT_EQ(header[kModSongLength], 3);
  EXPECT_EQ(std::vector<uint8_t>(header.begin() + kModOrder, header.begin() + kModOrder + 4),
            (std::vector<uint8_t>{1, 0, 1, 0}));
  for (int i = kModVolume + 4; i < kModSongLength; ++i) EXPECT_EQ(header[i], 0) << "volume of instrument " << i - kModVolume + 1;
  EXPECT_EQ(sample1, (std::vector<uint8_t>{0x70, 0xF0, 0x20, 0x80}));
  EXPECT_EQ(cell_a, (std::vector<uint8_t>{0x00, 3, 0x0C, 0x05}));
  EXPECT_EQ(cell_b, (std::vector<uint8_t>{kNoNote, 3, 0x06, 0x78}));
}

// The same tune in the 15-instrument layout, and in the 31-instrument
// layout under an unknown tag, which the loader reads as 15 instruments.
TEST_F(ModuleTest, FifteenInstrumentLayout) {
  Module m = OnePattern({"", {0x10, 0x20, 0x30, 0x40}, 50, 0, 0, 0});
  m.patterns[0].rows[0][0] = tools::NoteCell(12, 1);
  m.layout = tools::ModuleLayout::kInstruments15;
  WriteTune(m);
  std::vector<uint8_t> sample(4), cell(4);
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 3;
    const uint16_t h = LoadTune();
    EXPECT_EQ(pc::PeekB(h, kModSongLength), 1);
    pc::CopyFromArena({pc::PeekW(h, kModSampleSeg), 0}, sample.data(), 4);
    pc::CopyFromArena({pc::PeekW(h, kModPatternSeg), 0}, cell.data(), 4);
  });
  EXPECT_EQ(sample, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(cell, (std::vector<uint8_t>{12, 1, 0, 0}));
}

TEST_F(ModuleTest, UnknownTagReadsFifteenInstruments) {
  // A 15-instrument entry whose bytes at 1080 (inside its pattern) happen
  // to be M!K!: still 15 instruments, song length from 470.
  Module m = OnePattern();
  m.layout = tools::ModuleLayout::kInstruments15;
  m.order = {0, 0};
  std::vector<uint8_t> bytes = tools::WriteModule(m);
  const char tag[] = "M!K!";
  std::copy(tag, tag + 4, bytes.begin() + 1080);
  WriteTune(bytes);
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 2;
    const uint16_t h = LoadTune();
    EXPECT_EQ(pc::PeekB(h, kModSongLength), 2);
    EXPECT_EQ(pc::PeekW(h, kModSampleLength), 2000);
    EXPECT_EQ(pc::PeekW(h, kModSampleLength + 2 * 15), 0);  // instrument 16 stays empty
  });
}

// Song length 3 with order 0, 5, 2, 9: six patterns, the 9 beyond the song
// length is not counted. Reading the sample right after six patterns
// shows it.
TEST_F(ModuleTest, PatternCountFollowsTheSongLength) {
  Module m = OnePattern({"", {0x50, 0x60}, 64, 0, 0, 0});
  m.patterns.resize(6);
  m.order = {0, 5, 2};
  std::vector<uint8_t> bytes = tools::WriteModule(m);
  bytes[tools::LayoutOffsets(m).order + 3] = 9;
  WriteTune(bytes);
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 2;
    const uint16_t h = LoadTune();
    const uint16_t s = pc::PeekW(h, kModSampleSeg);
    EXPECT_EQ(pc::PeekB(s, 0), 0x50);
    EXPECT_EQ(pc::PeekB(s, 1), 0x60);
  });
}

TEST_F(ModuleTest, EntryNameTakesTheExtension4md) {
  WriteTune(tools::WriteModule(OnePattern()), "TUNE.4MD");
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 2;
    InitBankNames();
    uint16_t h = 0;
    LoadModule("tune.xyz", h, false);
    EXPECT_NE(h, 0);
  });
  EXPECT_EQ(ModuleLoaded, 1);
  // A name shorter than its extension loses all of it: "ab" is 4md.
  Run(test::Aborts(255, "File not found in bank: 4MD"), [&] {
    uint16_t h = 0;
    LoadModule("ab", h, false);
  });
}

TEST_F(ModuleTest, NoMusicDeviceLoadsNothing) {
  // No bank at all: any open would abort.
  for (const uint8_t device : {uint8_t{0}, uint8_t{1}, uint8_t{4}}) {
    NewMachine();
    uint16_t h = 0x1234;
    Run(test::Returns(), [&] {
      ConfigRecord.SoundDevice = device;
      InitBankNames();
      LoadModule("continue.mod", h, false);
      DisposeModule(h);
    });
    EXPECT_EQ(h, 0x1234);
    EXPECT_EQ(ModuleLoaded, 0);
  }
}

TEST_F(ModuleTest, DisposeGivesBackEveryBlock) {
  WriteTune(FieldModule());
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 2;
    InitBankNames();
    const uint32_t before = pc::MaxAvail();
    uint16_t h = 0;
    LoadModule("continue.mod", h, false);
    EXPECT_LT(pc::MaxAvail(), before);
    DisposeModule(h);
    EXPECT_EQ(pc::MaxAvail(), before);
  });
  EXPECT_EQ(ModuleLoaded, 1);  // never cleared
}

// Entries no tune can come of end with the abort line naming the entry;
// those at the edge of the limits load.
TEST_F(ModuleTest, UnplayableEntriesAbort) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&, const Module&)> damage;
    bool loads;
  };
  const Case cases[] = {
      {"song length 0", [](auto& b, const Module& m) { b[tools::LayoutOffsets(m).song_length] = 0; }, false},
      {"song length 1", [](auto& b, const Module& m) { b[tools::LayoutOffsets(m).song_length] = 1; }, true},
      {"song length 128", [](auto& b, const Module& m) { b[tools::LayoutOffsets(m).song_length] = 128; }, true},
      {"song length 129", [](auto& b, const Module& m) { b[tools::LayoutOffsets(m).song_length] = 129; }, false},
      {"pattern 63 (64 patterns)", [](auto& b, const Module& m) { b[tools::LayoutOffsets(m).order] = 63; }, false},
  };
  for (const Case& c : cases) {
    NewMachine();
    const Module m = OnePattern();
    std::vector<uint8_t> bytes = tools::WriteModule(m);
    c.damage(bytes, m);
    WriteTune(bytes);
    SCOPED_TRACE(c.what);
    Run(c.loads ? test::Returns() : test::Aborts(255, "Damaged entry in bank: CONTINUE.4MD"), [] {
      ConfigRecord.SoundDevice = 2;
      LoadTune();
    });
    for (const auto& file : std::filesystem::directory_iterator(dir_))
      EXPECT_NE(file.path().extension(), ".$$$") << c.what << ": staging file left behind";
  }
}

// Every entry of the order table counts: a song of 128 positions loads.
TEST_F(ModuleTest, SongOfEveryOrderPositionLoads) {
  Module m = OnePattern();
  m.order.assign(128, 0);
  WriteTune(m);
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 2;
    const uint16_t h = LoadTune();
    EXPECT_EQ(pc::PeekB(h, kModSongLength), 128);
  });
}

// 63 patterns is the most the block and the sequencer's 16-bit position hold.
TEST_F(ModuleTest, SixtyThreePatternsLoad) {
  Module m = OnePattern();
  m.patterns.resize(63);
  m.patterns[62].rows[63][0] = tools::NoteCell(1, 1);
  m.order = {62, 0};
  WriteTune(m);
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 2;
    const uint16_t h = LoadTune();
    EXPECT_EQ(pc::PeekB(pc::PeekW(h, kModPatternSeg), 62 * 1024 + 63 * 16), 1);
    EXPECT_EQ(pc::PeekW(h, kModSampleLength), 2000);
  });
}

// A sample longer than one block can hold is cut to 65502 bytes, and the
// rest of its packed bytes is skipped so the next sample is read whole.
TEST_F(ModuleTest, OverlongSampleIsCut) {
  Module m = OnePattern({"long", std::vector<int8_t>(70000, 0x30), 64, 0, 0, 0});
  m.instruments[0].loop_start = 60000;
  m.instruments[0].loop_length = 10000;
  m.instruments.push_back({"next", {0x50, 0x60, 0x70, 0x10}, 64, 0, 0, 0});
  WriteTune(m);
  Run(test::Returns(), [&] {
    ConfigRecord.SoundDevice = 2;
    const uint16_t h = LoadTune();
    EXPECT_EQ(pc::PeekW(h, kModSampleLength), 65502);
    EXPECT_EQ(pc::PeekW(h, kModLoopStart), 60000);
    EXPECT_EQ(pc::PeekW(h, kModLoopLength), 5502);
    const uint16_t s1 = pc::PeekW(h, kModSampleSeg);
    EXPECT_EQ(pc::PeekB(s1, 65501), 0x30);
    const uint16_t s2 = pc::PeekW(h, kModSampleSeg + 2);
    EXPECT_EQ(pc::PeekB(s2, 0), 0x50);
    EXPECT_EQ(pc::PeekB(s2, 3), 0x10);
  });
}

// Loops reaching past the sample are kept to the part inside it; what is
// left below 20 bytes is no loop.
TEST_F(ModuleTest, LoopsPastTheSampleAreCut) {
  struct Case {
    uint16_t start_words, length_words;
    uint16_t start, length;
  };
  const Case cases[] = {
      {100, 100, 200, 200},  // ends exactly at the end: kept
      {150, 100, 300, 100},  // 50 words past: cut
      {190, 100, 380, 20},   // 20 bytes left: a loop
      {195, 100, 390, 0},    // 10 bytes left: none
      {200, 20, 400, 0},     // starts at the end
      {1000, 20, 400, 0},    // starts far beyond
  };
  for (const Case& c : cases) {
    NewMachine();
    Module m = OnePattern({"", std::vector<int8_t>(400, 0x10), 64, 0, 0, 0});
    std::vector<uint8_t> bytes = tools::WriteModule(m);
    const std::size_t record = 20;
    bytes[record + 26] = static_cast<uint8_t>(c.start_words >> 8);
    bytes[record + 27] = static_cast<uint8_t>(c.start_words);
    bytes[record + 28] = static_cast<uint8_t>(c.length_words >> 8);
    bytes[record + 29] = static_cast<uint8_t>(c.length_words);
    WriteTune(bytes);
    Run(test::Returns(), [&] {
      ConfigRecord.SoundDevice = 2;
      const uint16_t h = LoadTune();
      EXPECT_EQ(pc::PeekW(h, kModLoopLength), c.length) << c.start_words << "+" << c.length_words;
      if (c.length != 0) {
        EXPECT_EQ(pc::PeekW(h, kModLoopStart), c.start);
      }
    });
  }
}

}  // namespace
