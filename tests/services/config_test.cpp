#include <sys/stat.h>

#include <algorithm>
#include <numeric>

#include "services/config.h"
#include "tests/services/services_fixture.h"
#include "pc/pc.h"
#include "tests/support/files.h"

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
  Run(LoadConfig);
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
  EXPECT_EQ(Run(LoadConfig), 0);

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
  Run(LoadConfig);
  EXPECT_EQ(RecordBytes(), Pattern(53, 1));
  EXPECT_EQ(ScoreBytes(), Pattern(100, 101));
}

// A continue changes the credits and the detected joystick; every other
// byte, read or not, goes back as it came, and both files come out whole.
TEST_F(ConfigTest, SaveChangesOnlyWhatTheProgramChanged) {
  const Bytes cfg = Pattern(60, 1);
  test::WriteBytes(dir_ / "ZUNKO.CFG", cfg);
  Run([] {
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
  Run([] {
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

// The new contents go to a temporary file first; when that cannot be made
// the old file stays as it was rather than torn or emptied, and the other
// file is still saved.
TEST_F(ConfigTest, FailedSaveLeavesTheOldFileWhole) {
  const Bytes cfg = Pattern(53, 1);
  test::WriteBytes(dir_ / "ZUNKO.CFG", cfg);
  test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(100, 101));
  test::WriteBytes(dir_ / "ZUNKO.$CF", {0xEE});
  MakeReadOnly(dir_ / "ZUNKO.$CF");
  Run([] {
    LoadConfig();
    --ConfigRecord.Credits;
    ScoreTable[0] = 0;
    SaveConfig();
  });
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), cfg);
  Bytes top = Pattern(100, 101);
  top[0] = 0;
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), top);
}

// A score file the program may not write is one it could not rewrite
// before either: it keeps its contents instead of being replaced.
TEST_F(ConfigTest, ReadOnlyScoreFileIsNotReplaced) {
  test::WriteBytes(dir_ / "ZUNKO.CFG", Pattern(53, 1));
  test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(100, 101));
  MakeReadOnly(dir_ / "ZUNKO.TOP");
  Run([] {
    LoadConfig();
    SaveConfig();
  });
  EXPECT_EQ(ScoreBytes(), Bytes(kScoreSize, 0));  // it could not be opened either
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), Pattern(100, 101));
  EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), Pattern(53, 1));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ZUNKO.$TP"));
}

// The transfers borrow heap memory only for the moment.
TEST_F(ConfigTest, LeavesTheHeapAsItFoundIt) {
  test::WriteBytes(dir_ / "ZUNKO.CFG", Pattern(53, 1));
  test::WriteBytes(dir_ / "ZUNKO.TOP", Pattern(100, 101));
  Run([] {
    pc::FarPtr before, after;
    pc::Mark(before);
    const uint32_t free_before = pc::MemAvail();
    LoadConfig();
    SaveConfig();
    pc::Mark(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(pc::MemAvail(), free_before);
  });
}

}  // namespace
