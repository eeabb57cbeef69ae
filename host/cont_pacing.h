// How cont paces the machine to the wall clock. The machine runs up to
// kAhead ahead of it, then the front end sleeps until the wall clock has
// caught up, or until a changed picture's moment; the sleep ends early
// when the display connection has something to read or a signal arrives.
// So it wakes about fifty times a second and never polls. Until the first
// picture the machine runs unpaced.
#pragma once

#include <chrono>

#include "pc/front_end.h"
#include "pc/types.h"

namespace host {

class Pacer {
 public:
  using Clock = std::chrono::steady_clock;

  // While the machine is behind and never sleeps, and through the unpaced
  // start, the window's events are still fetched this often.
  static constexpr pc::Time kPollEvery = 4 * pc::kMillisecond;

  // `started` is machine time 0 until the pacing starts.
  explicit Pacer(Clock::time_point started) : origin_(started) {}

  // The wall clock, in machine time.
  pc::Time WallTime() const;
  // True before the first picture: the machine is not paced yet.
  bool starting() const { return starting_; }
  // Whether `frame` shows the player anything: the first one that does
  // starts the pacing.
  static bool ShowsSomething(const pc::DisplayFrame& frame);
  // From here on machine time follows the wall clock, `now` being this
  // moment.
  void Start(pc::Time now);

  // What a sync at machine time `now` calls for. `ahead` is how far the
  // machine is ahead of the wall clock (`wall`; negative: behind).
  struct AtSync {
    enum class Step { kRunOn, kSleep, kMayPoll } step;
    pc::Time ahead;
    pc::Time wall;
  };
  // Starts the pacing when the start takes too long, and gives up lost
  // time rather than race through it.
  AtSync Sync(pc::Time now);

  // A changed picture `late` behind the wall clock (negative: ahead). Early:
  // the front end waits for its moment before it shows it.
  static bool Early(pc::Time late);
  // True when the picture is left out so that the machine can catch up
  // and the sound keeps flowing, for a few pictures in a row at most.
  bool Skip(pc::Time late);
  void Shown() { skipped_frames_ = 0; }

 private:
  Clock::time_point origin_;  // the wall clock at machine time 0
  bool starting_ = true;
  int skipped_frames_ = 0;
};

}  // namespace host
