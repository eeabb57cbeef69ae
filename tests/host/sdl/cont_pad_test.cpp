// cont's gamepad path, end to end: cont-pad-session runs the whole program
// in a process of its own behind cont's front end, with SDL's virtual
// joystick as the pad, and the recording of that run replays to the same
// end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/replay_script.h"
#include "pc/types.h"
#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr pc::Time kMs = pc::kMillisecond;

TEST(ContPadTest, StickMovesTheEmulatedStickAndButtonAContinues) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "game");
  test::WriteGameFolder(dir / "game");
  std::filesystem::copy(dir / "game", dir / "copy", std::filesystem::copy_options::recursive);

  const auto run = test::RunBinary(std::filesystem::path(CONT_BINARY_DIR) / "tests" / "cont-pad-session",
                                   dir / "game", {(dir / "pad.txt").string()});
  ASSERT_EQ(run.exit_code, 10) << run.err;
  EXPECT_EQ(test::ReadBytes(dir / "game" / "ZUNKO.CFG")[29], test::GameFolder{}.credits - 1);
  // The program's own reading of the port: the stick pushed right reads
  // longer than the centre it calibrated.
  unsigned centre_x = 0, right_x = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "centre %u right %u", &centre_x, &right_x), 2) << run.out;
  EXPECT_GT(centre_x, 0u);
  EXPECT_GT(right_x, centre_x * 3 / 2) << centre_x;

  // What reached the machine: the stick right and back, and button 1 down
  // for a whole tick although the tap was shorter.
  const std::string recorded = test::ReadText(dir / "pad.txt");
  host::Script script;
  std::string error;
  ASSERT_TRUE(host::ParseScript(recorded, script, error)) << error;
  EXPECT_NE(recorded.find(" joy 100 50 0\n"), std::string::npos) << recorded;
  pc::Time pressed = -1, released = -1;
  for (const host::ScriptEvent& event : script.events) {
    if (event.kind != host::ScriptEvent::Kind::kJoy) continue;
    if (event.buttons == 1 && pressed < 0) pressed = event.time;
    if (event.buttons == 0 && pressed >= 0 && released < 0) released = event.time;
  }
  ASSERT_GE(pressed, 0) << recorded;
  EXPECT_GE(released - pressed, 18 * kMs) << recorded;
  const auto replayed = test::RunReplay(dir / "copy", {"--script", (dir / "pad.txt").string(), "--", "-RUN"});
  EXPECT_EQ(replayed.exit_code, 10) << replayed.err;
  EXPECT_EQ(test::ReadBytes(dir / "copy" / "ZUNKO.CFG"), test::ReadBytes(dir / "game" / "ZUNKO.CFG"));
}

}  // namespace
