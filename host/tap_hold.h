// Presses are never lost: the program looks at its keys and buttons once
// a timer tick, so a key or gamepad button let go less than a tick after
// its press reached the machine would be missed when both fell between
// two ticks. Such a release is held back until one tick after the press;
// the program's next tick then sees the press. Longer presses pass at
// their own times. Events of one key stay in order (a press that follows
// a held release waits for it); other keys, the stick, the mouse and the
// close request are not held up.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "host/replay_script.h"
#include "pc/types.h"

namespace host {

class TapHold {
 public:
  // The player's input, in the order it came. A kJoy event is the whole
  // pad: stick and buttons.
  void Add(ScriptEvent event);
  // What may reach the machine at `now`, in order, each stamped with
  // `now`; `tick` is the timer's period at the moment.
  std::vector<ScriptEvent> Release(pc::Time now, pc::Time tick);

 private:
  void SendPad(pc::Time now, pc::Time tick, std::vector<ScriptEvent>& out);

  std::deque<ScriptEvent> waiting_;
  // Keys down at the machine: when their press reached it.
  std::map<uint16_t, pc::Time> key_down_since_;
  bool have_pad_ = false;
  ScriptEvent pad_wanted_;  // as the player holds it
  ScriptEvent pad_sent_;    // as the machine has it
  bool pad_sent_once_ = false;
  pc::Time button_down_since_[4] = {};
};

}  // namespace host
