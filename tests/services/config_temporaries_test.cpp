// A save whose every temporary name is held by something that is none of
// DOS's files: that file keeps its old contents and the other one is saved.
#include <filesystem>

#include "services/services.h"
#include "tests/services/services_fixture.h"
#include "tests/support/files.h"

namespace {

using test::Bytes;

class ConfigTemporariesTest : public ServicesTest {};

TEST_F(ConfigTemporariesTest, EveryTemporaryNameHeldSkipsThatFileOnly) {
  const struct {
    bool cfg_blocked;  // else the score file's
    const char* names[4];  // its temporary names, each made a folder
  } cases[] = {{true, {"ZUNKO.$CF", "ZUNKO.$C1", "ZUNKO.$C2", "ZUNKO.$C3"}},
               {false, {"ZUNKO.$TP", "ZUNKO.$T1", "ZUNKO.$T2", "ZUNKO.$T3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names[0]);
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(entry);
    const Bytes cfg(kConfigSize, 7);
    const Bytes top(kScoreSize, 9);
    test::WriteBytes(dir_ / "ZUNKO.CFG", cfg);
    test::WriteBytes(dir_ / "ZUNKO.TOP", top);
    for (const char* name : c.names) std::filesystem::create_directory(dir_ / name);
    NewMachine();
    Run(test::Returns(), [] {
      LoadConfig();
      ++ConfigRecord.Credits;
      ++ScoreTable[0];
      SaveConfig();
    });
    Bytes cfg_after = cfg;
    ++cfg_after[29];
    Bytes top_after = top;
    ++top_after[0];
    EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.CFG"), c.cfg_blocked ? cfg : cfg_after);
    EXPECT_EQ(test::ReadBytes(dir_ / "ZUNKO.TOP"), c.cfg_blocked ? top_after : top);
    // Nothing left behind beside the two files and the four folders.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) entries += entry.is_directory() ? 0 : 1;
    EXPECT_EQ(entries, 2u);
  }
}

}  // namespace
