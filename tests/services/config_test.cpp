#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "services/services.h"
#include "services/services_internal.h"
#include "tests/services/services_fixture.h"
#include "pc/pc.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

using test::Bytes;

// Distinct non-zero bytes, so a byte that moves or goes missing shows.
Bytes Pattern(size_t size, uint8_t first) {
  Bytes b(size);
  std::iota(b.begin(), b.end(), first);
  return b;
}

Bytes RecordBytes() {
  const auto* p = reinterpret_cast<const uint8_t*>(&ConfigRecord);
  return Bytes(p, p + kConfigSize);
}

Bytes ScoreBytes() { return Bytes(ScoreTable, ScoreTable + kScoreSize); }

void MakeReadOnly(const std::filesystem::path& p) { chmod(p.c_str(), 0444); }

class ConfigTest : public ServicesTest {};

TEST_F(ConfigTest, FieldsSitAtTheirFileOffsets) {
  Bytes cfg(kConfigSize, 0);
  cfg[6] = 0x40;
  cfg[7] = 0x02;
  cfg[8] = 5;
  cfg[9] = 2;
  cfg[29] = 3;
  cfg[46] = 0x1D;
  cfg[49] = 1;
  test::WriteBytes(dir_ / "ZUNKO.CFG", cfg);
  Run(test::Returns(), LoadConfig);
  EXPECT_EQ(ConfigRecord.SbPort, 0x240);
  EXPECT_EQ(ConfigRecord.SbIrq, 5);
  EXPECT_EQ(ConfigRecord.VideoCard, 2);
  EXPECT_EQ(ConfigRecord.Credits, 3);
  EXPECT_EQ(ConfigRecord.KeyCodes[4], 0x1D);
  EXPECT_EQ(ConfigRecord.SlowDac, 1);
}

struct FileCase {
  const char* name;
  size_t cfg_size;   // 0: no ZUNKO.CFG
  size_t top_size;   // 0: no ZUNKO.TOP
  bool cfg_read_only;
  size_t cfg_used;   // bytes of the pattern expected in the record
  size_t top_used;   // bytes of the pattern expected in the score table
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ConfigLoadTest : public ConfigTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ConfigLoadTest, LoadsWhatTheFilesHold) {
  const FileCase& c = GetParam();
  if (c.cfg_size) test::WriteBytes(dir_ / "ZUNKO.CFG", Pattern(c.cfg_size, 1));
  if (c.top_size) test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(c.top_size, 101));
  if (c.cfg_read_only) MakeReadOnly(dir_ / "ZUNKO.CFG");
  Run(test::Returns(), LoadConfig);

  Bytes want_cfg = Pattern(c.cfg_used, 1);
  want_cfg.resize(kConfigSize, 0);
  Bytes want_top = Pattern(c.top_used, 101);
  want_top.resize(kScoreSize, 0);
  EXPECT_EQ(RecordBytes(), want_cfg);
  EXPECT_EQ(ScoreBytes(), want_top);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigLoadTest,
    ::testing::Values(FileCase{"Exact", 53, 100, false, 53, 100},
                      FileCase{"LongCfgUsesFirst53", 60, 100, false, 53, 100},
                      FileCase{"ShortCfgLeavesTailZero", 20, 100, false, 20, 100},
                      FileCase{"ShortTop", 53, 7, false, 53, 7},
                      FileCase{"NoTop", 53, 0, false, 53, 0},
                      FileCase{"NoCfgSkipsTop", 0, 100, false, 0, 0},
                      FileCase{"ReadOnlyCfgCountsAsMissing", 53, 100, true, 0, 0}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_F(ConfigTest, FindsTheFilesWhateverTheirLetterCase) {
  test::WriteBytes(dir_ / "zunko.cfg", Pattern(53, 1));
  test::WriteBytes(dir_ / "Zunko.Top", Pattern(100, 101));
  Run(test::Returns(), LoadConfig);
  EXPECT_EQ(RecordBytes(), Pattern(53, 1));
  EXPECT_EQ(ScoreBytes(), Pattern(100, 101));
}

// A continue changes the credits and the detected joystick; every other
// byte, read or not, goes back as it came, and both files come out whole.
TEST_F(ConfigTest, SaveChangesOnlyWhatTheProgramChanged) {
  const Bytes cfg = Pattern(60, 1);
  test::WriteBytes(dir_ / "ZUNKO.CFG", cfg);
  Run(test::Returns(), [] {
    LoadConfig();
    ConfigRecord.JoystickPresent = 0;
    --ConfigRecord.Credits;
    SaveConfig();
  });
  Bytes want(cfg.begin(), cfg.begin() + kConfigSize);
  want[1] = 0;
  want[29] = static_cast<uint8_t>(want[29] - 1);
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), want);
  // No score file before: a continue makes one of zeros.
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), Bytes(kScoreSize, 0));
}

TEST_F(ConfigTest, SaveOfAShortFileWritesItWhole) {
  test::WriteBytes(dir_ / "ZUNKO.CFG", Pattern(20, 1));
  test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(100, 101));
  Run(test::Returns(), [] {
    LoadConfig();
    SaveConfig();
  });
  Bytes want = Pattern(20, 1);
  want.resize(kConfigSize, 0);
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), want);
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), Pattern(100, 101));
  // Nothing but the two files is left behind.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2u);
}

// The new contents go to a temporary file first; when that cannot be
// written whole (here a file-size limit lets the 53 bytes through but not
// the 100) the old file stays as it was rather than torn or emptied, no
// part is left behind, and the other file is still saved.
TEST_F(ConfigTest, FailedSaveLeavesTheOldFileWhole) {
  test::WriteBytes(dir_ / "ZUNKO.CFG", Pattern(53, 1));
  test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(100, 101));
  Run(test::Returns(), [] {
    LoadConfig();
    --ConfigRecord.Credits;
    ScoreTable[0] = 0;
    const test::FileSizeLimit limit(60);
    SaveConfig();
  });
  Bytes cfg = Pattern(53, 1);
  --cfg[29];
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), cfg);
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), Pattern(100, 101));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ZUNKO.$TP"));
}

// What an interrupted save may have left in the temporary file's place
// never stops a save: a stale file is replaced whatever its mode; a
// folder, a FIFO or a link is left alone (a link is not followed) and the
// next temporary name serves.
TEST_F(ConfigTest, StaleTemporaryNeverStopsTheSave) {
  test::TempDir elsewhere;
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    bool replaced;  // false: still there, untouched
  } cases[] = {
      {"read-only file", [](const auto& p) { test::WriteBytes(p, {0xEE}); MakeReadOnly(p); }, true},
      {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, false},
      {"FIFO", [](const auto& p) { mkfifo(p.c_str(), 0644); }, false},
      {"link", [&](const auto& p) {
         test::WriteBytes(elsewhere / "target", {0xEE});
         std::filesystem::create_symlink(elsewhere / "target", p);
       }, false},
      // A second name of a file elsewhere: the name is replaced, the file
      // it shares is not written through.
      {"hard link", [&](const auto& p) {
         const auto shared = elsewhere / ("shared" + p.extension().string());
         test::WriteBytes(shared, {0xEE});
         std::filesystem::create_hard_link(shared, p);
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"ZUNKO.$CF", "ZUNKO.$TP"}) std::filesystem::remove_all(dir_ / name);
    test::WriteBytes(dir_ / "ZUNKO.CFG", Pattern(53, 1));
    test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(100, 101));
    c.make(dir_ / "ZUNKO.$CF");
    c.make(dir_ / "ZUNKO.$TP");
    // Twice: the second save meets what the first left.
    for (int save = 1; save <= 2; ++save) {
      NewMachine();
      Run(test::Returns(), [] {
        LoadConfig();
        --ConfigRecord.Credits;
        ++ScoreTable[0];
        SaveConfig();
      });
    }
    Bytes cfg = Pattern(53, 1);
    cfg[29] = static_cast<uint8_t>(cfg[29] - 2);
    Bytes top = Pattern(100, 101);
    top[0] = static_cast<uint8_t>(top[0] + 2);
    EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), cfg);
    EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), top);
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(dir_ / "ZUNKO.$CF")), !c.replaced);
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(dir_ / "ZUNKO.$TP")), !c.replaced);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, c.replaced ? 2u : 4u);
  }
  EXPECT_EQ(test::ReadBytes(elsewhere / "target"), Bytes{0xEE});
  EXPECT_EQ(test::ReadBytes(elsewhere / "shared.$CF"), Bytes{0xEE});
  EXPECT_EQ(test::ReadBytes(elsewhere / "shared.$TP"), Bytes{0xEE});
}

// A score file the program may not write is one it could not rewrite
// before either: it keeps its contents instead of being replaced.
TEST_F(ConfigTest, ReadOnlyScoreFileIsNotReplaced) {
  test::WriteBytes(dir_ / "ZUNKO.CFG", Pattern(53, 1));
  test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(100, 101));
  MakeReadOnly(dir_ / "ZUNKO.TOP");
  Run(test::Returns(), [] {
    LoadConfig();
    SaveConfig();
  });
  EXPECT_EQ(ScoreBytes(), Bytes(kScoreSize, 0));  // it could not be opened either
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), Pattern(100, 101));
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), Pattern(53, 1));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ZUNKO.$TP"));
}

// The transfers go through the procedures' locals, not the heap: the heap
// is left as it was, and a save works with not a byte of heap free.
TEST_F(ConfigTest, TakesNoHeapAndSavesWithTheHeapFull) {
  test::WriteBytes(dir_ / "ZUNKO.CFG", Pattern(53, 1));
  test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(100, 101));
  Run(test::Returns(), [] {
    pc::FarPtr before, after;
    pc::Mark(before);
    const uint32_t free_before = pc::MemAvail();
    LoadConfig();
    SaveConfig();
    pc::Mark(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(pc::MemAvail(), free_before);
    while (pc::MaxAvail() > 0) pc::GetMem(static_cast<uint16_t>(std::min<uint32_t>(pc::MaxAvail(), 0xFFF0)));
    --ConfigRecord.Credits;
    SaveConfig();
  });
  Bytes cfg = Pattern(53, 1);
  --cfg[29];
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), cfg);
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), Pattern(100, 101));
}

}  // namespace
