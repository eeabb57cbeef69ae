// The layers' resets bring a process back to where a program starts:
// cont-twice runs the whole program, resets every layer, puts the game
// folder back and runs it again, and the second run shows, plays and saves
// exactly what the first did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ResetRunTest, ASecondRunAfterTheResetsIsTheFirstAgain) {
  test::TempDir dir;
  test::GameFolder game;
  game.sound_device = 2;  // the tune through the card: the music layer runs too
  test::WriteGameFolder(dir.path(), game);
  const auto run =
      test::RunBinary(std::filesystem::path(CONT_BINARY_DIR) / "tests" / "cont-twice", dir.path(), {});
  const auto first_end = run.out.find('\n');
  ASSERT_NE(first_end, std::string::npos) << run.out << run.err;
  const std::string first = run.out.substr(0, first_end);
  EXPECT_EQ(first.rfind("exit code 10 at ", 0), 0u) << first;
  EXPECT_EQ(run.out, first + "\n" + first + "\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  test::Bytes cfg = test::ConfigBytes(game);
  cfg[1] = 0;  // no stick in these runs
  cfg[29] = static_cast<uint8_t>(game.credits - 1);
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG"), cfg);
}

}  // namespace
