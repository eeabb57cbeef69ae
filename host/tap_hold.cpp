/*
 * Queues input events and lets them out in passes, each walking the queue once and leaving in
 * place the key events that must wait. Pad events never wait there: they become the wanted state,
 * which SendPad compares with the state last sent. Both paths measure the tick from when a press
 * was let out, not from when it was added.
 */
#include "host/tap_hold.h"

#include <set>

#include "host/scan_code.h"

namespace host {

void TapHold::Add(ScriptEvent event) {
  if (event.kind == ScriptEvent::Kind::kKeyBytes && event.bytes.empty()) return;
  waiting_.push_back(std::move(event));
}

std::vector<ScriptEvent> TapHold::Release(pc::Time now, pc::Time tick) {
  std::vector<ScriptEvent> out;
  std::set<uint16_t> held;  // keys with an event still waiting
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    ScriptEvent& event = *it;
    if (event.kind == ScriptEvent::Kind::kKeyBytes) {
      const uint16_t key = ScanKey(event.bytes);
      const auto down = key_down_since_.find(key);
      const bool early_release =
          ScanIsRelease(event.bytes) && down != key_down_since_.end() && now < down->second + tick;
      // Once one event of a key waits, its later ones wait too, or a new press would overtake the
      // held release. With a tick of 18 and a press let out at 100, a release seen at 110 stays
      // until 118.
      if (held.contains(key) || early_release) {
        held.insert(key);
        ++it;
        continue;
      }
      if (ScanIsRelease(event.bytes)) {
        if (down != key_down_since_.end()) key_down_since_.erase(down);
      } else if (down == key_down_since_.end()) {
        // A repeat keeps the time of the press it repeats.
        key_down_since_[key] = now;
      }
    }
    if (event.kind == ScriptEvent::Kind::kJoy) {
      have_pad_ = true;
      pad_wanted_ = event;
      SendPad(now, tick, out);
    } else {
      event.time = now;
      out.push_back(std::move(event));
    }
    it = waiting_.erase(it);
  }
  // A held button comes up here once its tick has passed.
  if (have_pad_) SendPad(now, tick, out);
  return out;
}

void TapHold::SendPad(pc::Time now, pc::Time tick, std::vector<ScriptEvent>& out) {
  uint8_t buttons = pad_wanted_.buttons;
  for (int i = 0; i < 4; ++i) {
    const auto bit = static_cast<uint8_t>(1 << i);
    if (!(pad_sent_.buttons & bit)) {
      if (buttons & bit) button_down_since_[i] = now;
    } else if (!(buttons & bit) && now < button_down_since_[i] + tick) {
      // Only the sent state keeps the button down; pad_wanted_ still has it up, so a later call
      // releases it without a new event.
      buttons = static_cast<uint8_t>(buttons | bit);
    }
  }
  if (pad_sent_once_ && buttons == pad_sent_.buttons && pad_wanted_.x == pad_sent_.x && pad_wanted_.y == pad_sent_.y)
    return;
  pad_sent_ = pad_wanted_;
  pad_sent_.buttons = buttons;
  pad_sent_.time = now;
  pad_sent_once_ = true;
  out.push_back(pad_sent_);
}

}  // namespace host
