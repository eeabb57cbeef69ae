// cont --demo's copy of the demo folder: made once, from the files of the
// installed folder, writable by the player, then left as the player's own;
// a copy that never finished is never played and is made again.
#include "host/cont_demo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "host/user_folders.h"

namespace {

namespace fs = std::filesystem;

class ContDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(source_);
    test::WriteBytes(source_ / "zunko.-0", {1, 2, 3, 4});
    test::WriteBytes(source_ / "ZUNKO.CFG", test::Bytes(53, 7));
    test::WriteBytes(source_ / "ZUNKO.TOP", test::Bytes(100, 9));
    // Installed as root leaves them: read-only to the player.
    for (const char* name : {"zunko.-0", "ZUNKO.CFG", "ZUNKO.TOP"})
      fs::permissions(source_ / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  bool Ensure() { return host::EnsureDemoCopy(source_, copy_, error_); }

  test::TempDir temp_;
  const fs::path source_ = temp_ / "installed";
  const fs::path copy_ = temp_ / "data" / "cont" / "demo";
  std::string error_;
};

TEST_F(ContDemoTest, FirstStartCopiesThenThePlayersCopyStays) {
  ASSERT_TRUE(Ensure()) << error_;
  for (const char* name : {"zunko.-0", "ZUNKO.CFG", "ZUNKO.TOP"}) {
    EXPECT_EQ(test::ReadBytes(copy_ / name), test::ReadBytes(source_ / name)) << name;
    EXPECT_NE(fs::status(copy_ / name).permissions() & fs::perms::owner_write, fs::perms::none) << name;
  }
  // A continue took a credit: the next start plays on with it.
  test::WriteBytes(copy_ / "ZUNKO.CFG", test::Bytes(53, 6));
  ASSERT_TRUE(Ensure()) << error_;
  EXPECT_EQ(test::ReadBytes(copy_ / "ZUNKO.CFG"), test::Bytes(53, 6));
  EXPECT_EQ(std::distance(fs::directory_iterator(copy_.parent_path()), {}), 1);
}

TEST_F(ContDemoTest, ACopyLeftHalfMadeIsMadeAgain) {
  // A crash in the middle of the first copy left part of it.
  fs::create_directories(copy_.parent_path() / "demo.partial");
  test::WriteBytes(copy_.parent_path() / "demo.partial" / "zunko.-0", {1});
  ASSERT_TRUE(Ensure()) << error_;
  EXPECT_EQ(test::ReadBytes(copy_ / "zunko.-0"), test::ReadBytes(source_ / "zunko.-0"));
  EXPECT_TRUE(fs::exists(copy_ / "ZUNKO.TOP"));
  EXPECT_FALSE(fs::exists(copy_.parent_path() / "demo.partial"));
}

TEST_F(ContDemoTest, NoDemoOrNoRoomForItIsSaidAndNothingIsLeft) {
  fs::remove(source_ / "zunko.-0");
  EXPECT_FALSE(Ensure());
  EXPECT_EQ(error_, "no demo game folder at " + source_.string() + " (it lacks zunko.-0)");
  EXPECT_FALSE(fs::exists(copy_));

  test::WriteBytes(source_ / "zunko.-0", {1});
  test::WriteText(copy_, "a file where the copy should be\n");
  EXPECT_FALSE(Ensure());
  EXPECT_EQ(error_, copy_.string() + " is there but is not a folder");
  EXPECT_EQ(test::ReadText(copy_), "a file where the copy should be\n");
}

// The copy's place follows the XDG rules: a relative XDG_DATA_HOME counts
// as unset. The source is CONT_DEMO_DIR when set.
TEST(ContDemoPlaceTest, DataHomeAndSource) {
  const char* saved_home = getenv("HOME");
  const char* saved_data = getenv("XDG_DATA_HOME");
  const std::string home = saved_home ? saved_home : "", data = saved_data ? saved_data : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(host::DemoCopy(), fs::path("/data/cont/demo"));
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(host::DemoCopy(), fs::path("/home/player/.local/share/cont/demo"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(host::DemoCopy(), fs::path("/home/player/.local/share/cont/demo"));
  unsetenv("HOME");
  EXPECT_EQ(host::DemoCopy(), std::nullopt);
  setenv("CONT_DEMO_DIR", "/build/demo", 1);
  EXPECT_EQ(host::DemoSource(), fs::path("/build/demo"));
  unsetenv("CONT_DEMO_DIR");
  EXPECT_EQ(host::DemoSource().filename(), "demo");
  EXPECT_TRUE(host::DemoSource().is_absolute());
  if (saved_home) setenv("HOME", home.c_str(), 1);
  if (saved_data) setenv("XDG_DATA_HOME", data.c_str(), 1);
}

}  // namespace
