// The hold-back of quick releases: a tap reaches the machine as a press
// and, one timer tick later, its release; nothing else is held up.
#include "host/tap_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/replay_script.h"

namespace host {
namespace {

constexpr pc::Time kTick = 18'517'600;  // about the program's 54 Hz
constexpr pc::Time kMs = pc::kMillisecond;

ScriptEvent Key(std::vector<uint8_t> bytes) {
  ScriptEvent event;
  event.kind = ScriptEvent::Kind::kKeyBytes;
  event.bytes = std::move(bytes);
  return event;
}

ScriptEvent Pad(int16_t x, uint8_t buttons) {
  ScriptEvent event;
  event.kind = ScriptEvent::Kind::kJoy;
  event.x = x;
  event.y = 50;
  event.buttons = buttons;
  return event;
}

// What came out, as script lines (time and event).
std::string Lines(const std::vector<ScriptEvent>& events) {
  std::string lines;
  for (const ScriptEvent& event : events) lines += FormatScriptEvent(event) + "\n";
  return lines;
}

TEST(TapHoldTest, QuickReleaseWaitsOneTickAfterItsPress) {
  TapHold hold;
  hold.Add(Key({0x1C}));
  hold.Add(Key({0x9C}));  // 12 ms later: both before the next sync
  EXPECT_EQ(Lines(hold.Release(1 * kMs, kTick)), "0.001 key down 1c\n");
  EXPECT_EQ(Lines(hold.Release(1 * kMs + kTick - 1, kTick)), "");
  EXPECT_EQ(Lines(hold.Release(1 * kMs + kTick, kTick)), "0.0195176 key up 1c\n");
  EXPECT_EQ(Lines(hold.Release(40 * kMs, kTick)), "");
}

TEST(TapHoldTest, LongPressPassesAtItsOwnTimes) {
  TapHold hold;
  hold.Add(Key({0xE0, 0x38}));
  EXPECT_EQ(Lines(hold.Release(1 * kMs, kTick)), "0.001 key down e038\n");
  hold.Add(Key({0xE0, 0x38}));  // a repeat keeps the press's time
  EXPECT_EQ(Lines(hold.Release(15 * kMs, kTick)), "0.015 key down e038\n");
  hold.Add(Key({0xE0, 0xB8}));
  EXPECT_EQ(Lines(hold.Release(30 * kMs, kTick)), "0.03 key up e038\n");
  // A release with no press seen (the key was down before) passes at once.
  hold.Add(Key({0x9C}));
  EXPECT_EQ(Lines(hold.Release(31 * kMs, kTick)), "0.031 key up 1c\n");
}

// Other keys, the mouse and the close pass a held release; the same key
// pressed again waits behind it and is held back in turn.
TEST(TapHoldTest, OnlyTheSameKeyWaitsBehindAHeldRelease) {
  TapHold hold;
  hold.Add(Key({0x39}));
  hold.Add(Key({0xB9}));
  hold.Add(Key({0x39}));
  hold.Add(Key({0x1C}));
  ScriptEvent mouse;
  mouse.kind = ScriptEvent::Kind::kMouse;
  mouse.x = 3;
  mouse.y = 4;
  hold.Add(mouse);
  EXPECT_EQ(Lines(hold.Release(2 * kMs, kTick)), "0.002 key down 39\n0.002 key down 1c\n0.002 mouse 3 4\n");
  hold.Add(Key({0xB9}));
  EXPECT_EQ(Lines(hold.Release(10 * kMs, kTick)), "");
  EXPECT_EQ(Lines(hold.Release(21 * kMs, kTick)), "0.021 key up 39\n0.021 key down 39\n");
  EXPECT_EQ(Lines(hold.Release(21 * kMs + kTick, kTick)), "0.0395176 key up 39\n");
}

// The pad is a state: a button tapped between two syncs is sent down, kept
// down for a tick while the stick moves on, then let up.
TEST(TapHoldTest, PadButtonTapIsKeptDownForATick) {
  TapHold hold;
  hold.Add(Pad(50, 0));
  EXPECT_EQ(Lines(hold.Release(1 * kMs, kTick)), "0.001 joy 50 50 0\n");  // the first state always
  EXPECT_EQ(Lines(hold.Release(2 * kMs, kTick)), "");
  hold.Add(Pad(50, 1));
  hold.Add(Pad(50, 0));
  EXPECT_EQ(Lines(hold.Release(3 * kMs, kTick)), "0.003 joy 50 50 1\n");
  hold.Add(Pad(100, 0));
  EXPECT_EQ(Lines(hold.Release(4 * kMs, kTick)), "0.004 joy 100 50 1\n");
  EXPECT_EQ(Lines(hold.Release(3 * kMs + kTick, kTick)), "0.0215176 joy 100 50 0\n");
  // Held long enough, the release passes at its time.
  hold.Add(Pad(100, 2));
  EXPECT_EQ(Lines(hold.Release(30 * kMs, kTick)), "0.03 joy 100 50 2\n");
  hold.Add(Pad(100, 0));
  EXPECT_EQ(Lines(hold.Release(60 * kMs, kTick)), "0.06 joy 100 50 0\n");
}

}  // namespace
}  // namespace host
