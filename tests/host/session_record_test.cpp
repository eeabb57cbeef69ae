// The recording of a cont session: script lines that cont-replay reads
// back as the same events at the same machine times, each in the file as
// soon as it is written, under a head that says how to replay it.
#include "host/session_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/replay_script.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

std::vector<ScriptEvent> EveryKind() {
  std::vector<ScriptEvent> events(7);
  events[0].kind = ScriptEvent::Kind::kJoy;
  events[0].time = pc::kMillisecond;
  events[0].x = 50;
  events[0].y = 100;
  events[0].buttons = 15;
  events[1].kind = ScriptEvent::Kind::kKeyBytes;
  events[1].time = 2'500'000'123;
  events[1].bytes = {0x1C};
  events[2].kind = ScriptEvent::Kind::kKeyBytes;
  events[2].time = 2'518'517'723;
  events[2].bytes = {0x9C};
  events[3].kind = ScriptEvent::Kind::kKeyBytes;
  events[3].time = 3 * pc::kSecond;
  events[3].bytes = {0xE0, 0x48};
  events[4].kind = ScriptEvent::Kind::kKeyBytes;
  events[4].time = 3 * pc::kSecond + 1;
  events[4].bytes = {0xE0, 0xC8};
  events[5].kind = ScriptEvent::Kind::kMouse;
  events[5].time = 4 * pc::kSecond + 100;
  events[5].x = -5;
  events[5].y = 639;
  events[6].kind = ScriptEvent::Kind::kClose;
  events[6].time = 61'000'000'000;
  return events;
}

void ExpectSame(const std::vector<ScriptEvent>& read, const std::vector<ScriptEvent>& written) {
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].time, written[i].time) << i;
    EXPECT_EQ(read[i].kind, written[i].kind) << i;
    EXPECT_EQ(read[i].bytes, written[i].bytes) << i;
    if (read[i].kind == ScriptEvent::Kind::kJoy || read[i].kind == ScriptEvent::Kind::kMouse) {
      EXPECT_EQ(read[i].x, written[i].x) << i;
      EXPECT_EQ(read[i].y, written[i].y) << i;
      EXPECT_EQ(read[i].buttons, written[i].buttons) << i;
    }
  }
}

TEST(ScriptFormatTest, EventLinesReadBackExactly) {
  const std::vector<ScriptEvent> events = EveryKind();
  std::string text;
  for (const ScriptEvent& event : events) text += FormatScriptEvent(event) + "\n";
  EXPECT_EQ(text,
            "0.001 joy 50 100 15\n2.500000123 key down 1c\n2.518517723 key up 1c\n3 key down e048\n"
            "3.000000001 key up e048\n4.0000001 mouse -5 639\n61 close\n");
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript(text, script, error)) << error;
  ExpectSame(script.events, events);
}

// Every line is in the file once Write returns, with no close: what a
// killed cont leaves behind.
TEST(SessionRecordTest, LinesReachTheFileAsTheyHappenUnderAReplayHead) {
  test::TempDir dir;
  SessionRecord record;
  std::string error;
  ASSERT_TRUE(record.Open(dir / "session.txt", "/usr/games/cont", {"-RUN", "it's\nme"}, error)) << error;
  const std::vector<ScriptEvent> events = EveryKind();
  for (size_t i = 0; i < events.size(); ++i) {
    record.Write(events[i]);
    Script script;
    ASSERT_TRUE(ParseScript(test::ReadText(dir / "session.txt"), script, error)) << error;
    ExpectSame(script.events, std::vector<ScriptEvent>(events.begin(), events.begin() + static_cast<long>(i) + 1));
  }
  const std::string text = test::ReadText(dir / "session.txt");
  // An argument's line break cannot end the comment and start an event.
  EXPECT_NE(text.find("#   cont-replay --script " + (dir / "session.txt").string() + " -- -RUN 'it'\\''s?me'\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("--name"), std::string::npos);
}

// The replay line works as written wherever it is run (in the copy of the
// game folder, not where the recording is): the recording's whole path,
// quoted for the shell.
TEST(SessionRecordTest, ReplayLineNamesTheRecordingByItsWholePath) {
  test::TempDir dir;
  const struct {
    std::filesystem::path given;
    std::string written;
  } cases[] = {
      {std::filesystem::relative(dir / "s.txt"), (dir / "s.txt").string()},
      {dir / "my session's.txt", "'" + dir.path().string() + "/my session'\\''s.txt'"},
      {dir / "$(rm -rf ~).txt", "'" + dir.path().string() + "/$(rm -rf ~).txt'"},
  };
  for (const auto& c : cases) {
    {
      SessionRecord record;
      std::string error;
      ASSERT_TRUE(record.Open(c.given, "cont", {"-RUN"}, error)) << error;
    }
    const std::string text = test::ReadText(dir / c.given.filename());
    EXPECT_NE(text.find("\n#   cont-replay --script " + c.written + " -- -RUN\n"), std::string::npos) << text;
  }
}

TEST(SessionRecordTest, OtherProgramNameIsPassedOnAndUnwritableFileRefused) {
  test::TempDir dir;
  {
    SessionRecord record;
    std::string error;
    ASSERT_TRUE(record.Open(dir / "s.txt", "./CONT.EXE", {"-RUN"}, error)) << error;
  }
  EXPECT_NE(test::ReadText(dir / "s.txt").find("cont-replay --name ./CONT.EXE --script " + (dir / "s.txt").string() +
                                               " -- -RUN"),
            std::string::npos);
  SessionRecord record;
  std::string error;
  EXPECT_FALSE(record.Open(dir / "no" / "such" / "s.txt", "cont", {}, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace host
