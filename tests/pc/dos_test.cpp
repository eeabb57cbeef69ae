/*
 * Tests the emulated DOS file calls against a real temporary directory on the host. Each test gets
 * its own directory and a Machine that uses it as its current directory; the calls return a DOS
 * error number, 0 for success, and hand results back through reference arguments. File data passes
 * through emulated memory by segment and offset, while the outcome on disk is checked with host
 * functions. Besides plain reading and writing, the tests fix how names are matched and which host
 * objects the calls must refuse.
 */
#include "pc/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <string>

#include "pc/machine.h"
#include "pc/pc.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

class DosTest : public testing::Test {
 protected:
  // Config reads dir_, so dir_ has to stay declared before machine_.
  DosTest() : machine_(Config()) {}
  MachineConfig Config() {
    MachineConfig config;
    config.directory = dir_.path();
    return config;
  }
  fs::path Path(const std::string& name) const { return dir_ / name; }
  // Leaves no write bit at all; the owner's is the one that decides whether DOS sees the file as
  // read-only.
  void MakeReadOnly(const std::string& name) { fs::permissions(Path(name), fs::perms::owner_read | fs::perms::group_read); }
  // Host names in their real spelling, so a test can tell which case was kept. Sorted, because
  // directory iteration has no fixed order.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir_;
  Machine machine_;
};

TEST_F(DosTest, CreateWriteSeekReadRoundTripThroughTheArena) {
  const char text[] = "0123456789";
  // Five bytes fit at FFFB to FFFF and the other five go to 0000 to 0004.
  CopyToArena(text, FarPtr{0x2000, 0xFFFB}, 10);  // wraps to 2000:0000
  uint16_t handle = 0, done = 0;
  ASSERT_EQ(DosCreate("New.Dat", handle), 0);
  // Handles 0 to 4 belong to the DOS standard devices, so files start at 5.
  EXPECT_EQ(handle, 5);
  ASSERT_EQ(DosWrite(handle, FarPtr{0x2000, 0xFFFB}, 10, done), 0);
  EXPECT_EQ(done, 10);
  uint32_t position = 0;
  ASSERT_EQ(DosSeek(handle, SeekFrom::kEnd, -4, position), 0);
  EXPECT_EQ(position, 6u);
  ASSERT_EQ(DosRead(handle, FarPtr{0x3000, 0}, 100, done), 0);
  EXPECT_EQ(done, 4);  // up to the end of the file
  EXPECT_EQ(PeekB(0x3000, 0), '6');
  // The read stopped at position 10, the end of the file, and 6 back from there is 4.
  ASSERT_EQ(DosSeek(handle, SeekFrom::kCurrent, -6, position), 0);
  EXPECT_EQ(position, 4u);
  // A seek to before the start fails and leaves the position at 4, which the cut below relies on.
  EXPECT_EQ(DosSeek(handle, SeekFrom::kStart, -1, position), Dos::kSeekError);
  // In DOS a write of zero bytes sets the file's length to the current position, so only "0123"
  // remains.
  ASSERT_EQ(DosWrite(handle, FarPtr{0x3000, 0}, 0, done), 0);  // cuts the file here
  ASSERT_EQ(DosCommit(handle), 0);
  ASSERT_EQ(DosClose(handle), 0);
  EXPECT_EQ(DosCommit(handle), kDosBadHandle);
  EXPECT_EQ(test::ReadText(Path("New.Dat")), "0123");
  EXPECT_EQ(Listing(), std::vector<std::string>{"New.Dat"});  // the name as given
}

TEST_F(DosTest, ReadIntoTheEndOfASegmentWrapsWithinIt) {
  test::WriteText(Path("A"), "abcdef");
  uint16_t handle = 0, done = 0;
  ASSERT_EQ(DosOpen("a", 0, handle), 0);
  // Only a and b fit at FFFE and FFFF; c to f continue at offset 0 of the same segment.
  ASSERT_EQ(DosRead(handle, FarPtr{0x4000, 0xFFFE}, 6, done), 0);
  EXPECT_EQ(done, 6);
  EXPECT_EQ(PeekB(0x4000, 0xFFFF), 'b');
  EXPECT_EQ(PeekB(0x4000, 0x0000), 'c');
  EXPECT_EQ(PeekB(0x5000, 0xFFFE), 0);  // not the next linear bytes
}

TEST_F(DosTest, NamesMatchWithoutRegardToCase) {
  test::WriteText(Path("ZUNKO.CFG"), "old");
  uint16_t handle = 0, done = 0;
  ASSERT_EQ(DosOpen("zunko.cfg", 2, handle), 0);
  ASSERT_EQ(DosClose(handle), 0);
  ASSERT_EQ(DosCreate("Zunko.Cfg", handle), 0);  // truncates the existing file
  // What lies at 0000:0000 does not matter here. The length of 2 shows that the 3 bytes of "old"
  // were cut first.
  ASSERT_EQ(DosWrite(handle, FarPtr{0, 0}, 2, done), 0);
  DosClose(handle);
  EXPECT_EQ(Listing(), std::vector<std::string>{"ZUNKO.CFG"});
  EXPECT_EQ(test::ReadBytes(Path("ZUNKO.CFG")).size(), 2u);
  ASSERT_EQ(DosDelete("zUNKO.cFG"), 0);
  EXPECT_TRUE(Listing().empty());

  // Two host names that differ only in case: the exact one when asked for,
  // else the first in byte order.
  test::WriteText(Path("zunko.cfg"), "lower");
  test::WriteText(Path("ZUNKO.CFG"), "upper");
  ASSERT_EQ(DosDelete("zunko.cfg"), 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"ZUNKO.CFG"});
  test::WriteText(Path("zunko.cfg"), "lower");
  // Neither file has this exact spelling. 'Z' sorts before 'z' in byte order, so the upper-case
  // one is deleted.
  ASSERT_EQ(DosDelete("Zunko.Cfg"), 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"zunko.cfg"});
}

TEST_F(DosTest, ErrorNumbers) {
  test::WriteText(Path("there"), "x");
  uint16_t handle = 0, done = 0;
  uint32_t position = 0;
  EXPECT_EQ(DosOpen("missing", 0, handle), kDosFileNotFound);
  EXPECT_EQ(DosDelete("missing"), kDosFileNotFound);
  EXPECT_EQ(DosRename("missing", "other"), kDosFileNotFound);
  // A directory, a parent, a drive or a root in the name gives "path not found" before it matters
  // whether the file exists. The same holds for the target of a rename.
  for (const char* name : {"sub/there", "..\\there", "C:there", "/etc/passwd"}) {
    EXPECT_EQ(DosOpen(name, 0, handle), kDosPathNotFound) << name;
    EXPECT_EQ(DosCreate(name, handle), kDosPathNotFound) << name;
    EXPECT_EQ(DosDelete(name), kDosPathNotFound) << name;
    EXPECT_EQ(DosRename("there", name), kDosPathNotFound) << name;
  }
  // Access modes are 0 for reading, 1 for writing and 2 for both; 3 is none of them.
  EXPECT_EQ(DosOpen("there", 3, handle), Dos::kInvalidAccess);
  // 0 and 4 lie below the file handles, 5 is a file handle that is not open yet, and 0xFFFF is far
  // out of range.
  for (const uint16_t bad : std::initializer_list<uint16_t>{0, 4, 5, 20, 0xFFFF}) {
    EXPECT_EQ(DosRead(bad, FarPtr{}, 1, done), kDosBadHandle);
    EXPECT_EQ(DosWrite(bad, FarPtr{}, 1, done), kDosBadHandle);
    EXPECT_EQ(DosSeek(bad, SeekFrom::kStart, 0, position), kDosBadHandle);
    EXPECT_EQ(DosClose(bad), kDosBadHandle);
  }
  // Opens without closing until the table is full. The same file may be open on many handles at
  // once.
  for (int i = 0; i < Dos::kHandles; ++i) {
    ASSERT_EQ(DosOpen("there", 0, handle), 0);
    EXPECT_EQ(handle, 5 + i);
  }
  EXPECT_EQ(DosOpen("there", 0, handle), kDosNoHandle);
  EXPECT_EQ(DosCreate("fresh", handle), kDosNoHandle);
  // The lack of a handle has to be noticed before the host file is made, or a failed create would
  // leave an empty file behind.
  EXPECT_FALSE(fs::exists(Path("fresh")));
  ASSERT_EQ(DosClose(9), 0);
  ASSERT_EQ(DosOpen("there", 0, handle), 0);
  EXPECT_EQ(handle, 9);  // the lowest free handle
}

// The refusal has to come from the permission bits themselves, because the host lets root open a
// file for writing whatever they say.
TEST_F(DosTest, AFileWithoutItsOwnersWriteBitIsReadOnlyEvenForRoot) {
  test::WriteText(Path("LOCKED"), "keep");
  MakeReadOnly("LOCKED");
  uint16_t handle = 0;
  EXPECT_EQ(DosOpen("locked", 1, handle), kDosAccessDenied);
  EXPECT_EQ(DosOpen("locked", 2, handle), kDosAccessDenied);
  EXPECT_EQ(DosCreate("locked", handle), kDosAccessDenied);
  EXPECT_EQ(DosDelete("locked"), kDosAccessDenied);
  test::WriteText(Path("tmp"), "new");
  // A rename would replace the target, so the target's read-only state counts although tmp itself
  // is writable.
  EXPECT_EQ(DosRename("tmp", "LOCKED"), kDosAccessDenied);
  EXPECT_EQ(test::ReadText(Path("LOCKED")), "keep");
  ASSERT_EQ(DosOpen("locked", 0, handle), 0);  // reading is allowed
  // Clearing the read-only attribute gives the owner's write bit back.
  ASSERT_EQ(DosSetAttributes("LOCKED", 0), 0);
  EXPECT_EQ(DosDelete("locked"), 0);
  test::WriteText(Path("OPEN"), "x");
  // Setting the attribute through DOS must have the same effect as taking the write bit away on
  // the host.
  ASSERT_EQ(DosSetAttributes("open", kDosReadOnly), 0);
  EXPECT_EQ(DosCreate("open", handle), kDosAccessDenied);
  EXPECT_EQ(DosSetAttributes("absent", 0), kDosFileNotFound);
}

TEST_F(DosTest, DirectoriesAreNotFiles) {
  fs::create_directory(Path("SUB"));
  uint16_t handle = 0;
  EXPECT_EQ(DosOpen("sub", 0, handle), kDosAccessDenied);
  EXPECT_EQ(DosCreate("sub", handle), kDosAccessDenied);
  EXPECT_EQ(DosDelete("sub"), kDosAccessDenied);
  EXPECT_EQ(DosSetAttributes("sub", 0), kDosAccessDenied);
  EXPECT_TRUE(fs::is_directory(Path("SUB")));
}

// A FIFO is no file either, and nothing waits on it.
TEST_F(DosTest, FifosAreNotFiles) {
  ASSERT_EQ(mkfifo(Path("PIPE").c_str(), 0644), 0);
  uint16_t handle = 0;
  // On the host, a plain open of a FIFO for reading waits for a writer, so a missing check would
  // hang the test instead of failing it.
  EXPECT_EQ(DosOpen("pipe", 0, handle), kDosAccessDenied);
  EXPECT_EQ(DosCreate("pipe", handle), kDosAccessDenied);
  EXPECT_EQ(DosSetAttributes("pipe", 0), kDosAccessDenied);
  EXPECT_EQ(DosDelete("pipe"), kDosAccessDenied);
  EXPECT_TRUE(fs::is_fifo(Path("PIPE")));
}

// A write past the host's file-size limit fails as a full disk would,
// rather than ending the process; what fitted was written.
TEST_F(DosTest, WritePastTheFileSizeLimitIsAFailedWrite) {
  uint16_t handle = 0;
  ASSERT_EQ(DosCreate("BIG", handle), 0);
  uint16_t done = 0;
  uint16_t error = 0;
  {
    // The inner block ends the life of limit before the checks run, which is why done and error
    // are declared outside it.
    const test::FileSizeLimit limit(1000);
    error = DosWrite(handle, {0x1000, 0}, 3000, done);
  }
  EXPECT_EQ(error, kDosAccessDenied);
  // The count is filled in even though the call fails: 1000 of the 3000 bytes fitted.
  EXPECT_EQ(done, 1000);
  DosClose(handle);
  EXPECT_EQ(fs::file_size(Path("BIG")), 1000u);
}

TEST_F(DosTest, CreatingOrDeletingNeverFollowsALink) {
  test::TempDir elsewhere;
  test::WriteText(elsewhere / "target", "outside");
  fs::create_symlink(elsewhere / "target", Path("LINK"));
  // Following this link in a create would make a new file outside the directory; the check on
  // "absent" would catch it.
  fs::create_symlink(elsewhere / "absent", Path("DANGLING"));
  uint16_t handle = 0;
  EXPECT_EQ(DosCreate("link", handle), kDosAccessDenied);
  EXPECT_EQ(DosDelete("link"), kDosAccessDenied);
  EXPECT_EQ(DosCreate("dangling", handle), kDosAccessDenied);
  test::WriteText(Path("tmp"), "new");
  EXPECT_EQ(DosRename("tmp", "link"), kDosAccessDenied);
  // Clearing attributes normally gives the owner's write bit back. Starting the target without
  // that bit shows whether the call reached through the link.
  fs::permissions(elsewhere / "target", fs::perms::owner_read);
  EXPECT_EQ(DosSetAttributes("link", 0), kDosAccessDenied);
  EXPECT_EQ(fs::status(elsewhere / "target").permissions(), fs::perms::owner_read);
  EXPECT_EQ(test::ReadText(elsewhere / "target"), "outside");
  EXPECT_FALSE(fs::exists(elsewhere / "absent"));
  EXPECT_TRUE(fs::is_symlink(Path("LINK")));
  // A name that is a second hard link of a file elsewhere is created anew.
  test::WriteText(elsewhere / "shared", "outside");
  fs::create_hard_link(elsewhere / "shared", Path("HARD"));
  // Truncating in place would empty the shared file under its other name too. Instead HARD becomes
  // a new file, and the link count of "shared" drops from 2 to 1.
  ASSERT_EQ(DosCreate("hard", handle), 0);
  EXPECT_EQ(DosClose(handle), 0);
  EXPECT_EQ(test::ReadText(elsewhere / "shared"), "outside");
  EXPECT_EQ(fs::file_size(Path("HARD")), 0u);
  EXPECT_EQ(fs::hard_link_count(elsewhere / "shared"), 1u);
}

TEST_F(DosTest, RenameReplacesAnExistingFileUnderItsOwnName) {
  test::WriteText(Path("ZUNKO.TOP"), "old");
  test::WriteText(Path("save.tmp"), "new");
  // Both names are matched without regard to case. The replaced file's spelling, ZUNKO.TOP, stays,
  // while a name that does not exist yet is taken exactly as given, as with Fresh.Name below.
  ASSERT_EQ(DosRename("SAVE.TMP", "zunko.top"), 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"ZUNKO.TOP"});
  EXPECT_EQ(test::ReadText(Path("ZUNKO.TOP")), "new");
  ASSERT_EQ(DosRename("zunko.top", "Fresh.Name"), 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"Fresh.Name"});
}

}  // namespace
}  // namespace pc
