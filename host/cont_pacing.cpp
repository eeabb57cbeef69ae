#include "host/cont_pacing.h"

namespace host {
namespace {

// The machine runs this far ahead of the wall clock before the host
// sleeps until the wall clock catches up: each sleep is a wakeup, and
// nothing needs finer steps. A changed picture waits for its own moment
// (OnFrame), the sound has its own queue, events and signals wake the
// sleep at once, and a key pressed meanwhile reaches the machine at most
// this much machine time after the host saw it, about one of the
// program's key samplings (18.5 ms).
constexpr pc::Time kAhead = 20 * pc::kMillisecond;
// A changed picture this far ahead of the wall clock waits for it.
constexpr pc::Time kFrameEarly = pc::kMillisecond / 2;
// When the host falls further behind than this (the window was dragged,
// the process stopped), the lost time is given up rather than raced
// through, so the sound does not pile up.
constexpr pc::Time kGiveUp = 250 * pc::kMillisecond;

// Frames this far behind the wall clock wait for the machine to catch up,
// for at most a few retraces (about 57 ms), so a slow host still sees
// the picture move.
constexpr pc::Time kFrameBehind = 15 * pc::kMillisecond;
constexpr int kMaxSkippedFrames = 4;

// Until the first picture the player sees a black window and hears
// nothing (the delay calibration, the joystick detection, the loading), so
// the machine runs that part as fast as it can and the pacing starts from
// the picture. A program that shows no picture is paced from this machine
// time on all the same.
constexpr pc::Time kLongestStart = 500 * pc::kMillisecond;

}  // namespace

pc::Time Pacer::WallTime() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin_).count();
}

bool Pacer::ShowsSomething(const pc::DisplayFrame& frame) {
  if (frame.kind == pc::DisplayFrame::Kind::kText) {  // an abort line, say
    for (int i = 0; i < 80 * 25; ++i)
      if (frame.text[2 * i] != ' ' && frame.text[2 * i] != 0) return true;
    return false;
  }
  if (frame.kind != pc::DisplayFrame::Kind::kGraphics) return false;
  bool lit[256];
  for (int i = 0; i < 256; ++i) lit[i] = (frame.dac[3 * i] | frame.dac[3 * i + 1] | frame.dac[3 * i + 2]) != 0;
  for (int i = 0; i < 320 * 200; ++i)
    if (lit[frame.pixels[i]]) return true;
  return false;
}

void Pacer::Start(pc::Time now) {
  starting_ = false;
  origin_ = Clock::now() - std::chrono::nanoseconds(now);
}

Pacer::AtSync Pacer::Sync(pc::Time now) {
  if (starting_) {
    if (now >= kLongestStart) Start(now);
    return {AtSync::Step::kMayPoll, 0, WallTime()};
  }
  const pc::Time wall = WallTime();
  const pc::Time ahead = now - wall;
  if (ahead > kAhead) return {AtSync::Step::kSleep, ahead, wall};
  if (ahead < -kGiveUp) {
    Start(now);
    return {AtSync::Step::kRunOn, ahead, wall};
  }
  return {ahead < 0 ? AtSync::Step::kMayPoll : AtSync::Step::kRunOn, ahead, wall};
}

bool Pacer::Early(pc::Time late) { return late < -kFrameEarly; }

bool Pacer::Skip(pc::Time late) {
  if (late <= kFrameBehind || skipped_frames_ >= kMaxSkippedFrames) return false;
  ++skipped_frames_;
  return true;
}

}  // namespace host
