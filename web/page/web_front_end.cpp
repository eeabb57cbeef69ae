#include "web/page/web_front_end.h"

#include <algorithm>

#include "host/apply_event.h"
#include "web/page/page_calls.h"

namespace web {
namespace {

// As in cont: the machine runs this far ahead of the page's clock before
// it gives the browser its turn; a key the page sees meanwhile is late by
// at most about one of the program's key samplings (18.5 ms).
constexpr pc::Time kAhead = 20 * pc::kMillisecond;
// A changed picture this far ahead of the clock waits for its moment.
constexpr pc::Time kFrameEarly = 2 * pc::kMillisecond;
// Further behind than this (the tab was in the background, the machine
// was busy) the lost time is given up rather than raced through.
constexpr pc::Time kGiveUp = 250 * pc::kMillisecond;
// A machine that is behind still lets the browser run this often, so the
// page answers and paints.
constexpr pc::Time kLongestBusy = 50 * pc::kMillisecond;
// The start is paced from the first picture, or from here if none comes.
constexpr pc::Time kLongestStart = 500 * pc::kMillisecond;

bool ShowsSomething(const host::RgbImage& image) {
  return std::any_of(image.rgb.begin(), image.rgb.end(), [](uint8_t v) { return v != 0; });
}

}  // namespace

WebFrontEnd::WebFrontEnd(pc::Machine& machine, const host::PsfFont& font, host::SessionRecord* record, bool pad,
                         std::optional<host::Script> script, std::vector<pc::Time> shots)
    : machine_(machine),
      font_(font),
      record_(record),
      script_(std::move(script)),
      shots_(std::move(shots)),
      pad_(pad),
      started_(PageClock()),
      origin_(started_),
      last_yield_(started_),
      displayed_(host::RenderFrame(pc::DisplayFrame{}, font)) {
  std::sort(shots_.begin(), shots_.end());
  if (pad_) ReadPad();
}

pc::Time WebFrontEnd::WallTime() const { return PageClock() - origin_; }

void WebFrontEnd::StartPacing(pc::Time now) {
  starting_ = false;
  origin_ = PageClock() - now;
}

void WebFrontEnd::OnFrame(const pc::DisplayFrame& frame, pc::Time now) {
  TakeShotsBefore(now);
  if (have_frame_ && frame.generation == generation_) return;
  have_frame_ = true;
  generation_ = frame.generation;
  host::RgbImage image = host::RenderFrame(frame, font_);
  if (image == displayed_) return;
  if (starting_ && ShowsSomething(image)) {
    StartPacing(now);
    stats_.first_picture_ms = static_cast<double>(PageClock()) / pc::kMillisecond;
  }
  if (!starting_ && now - WallTime() > kFrameEarly) YieldUntil(origin_ + now);
  Show(std::move(image));
}

void WebFrontEnd::Show(host::RgbImage image) {
  displayed_ = std::move(image);
  ShowPicture(displayed_);
  ++stats_.frames_shown;
}

void WebFrontEnd::TakeShotsBefore(pc::Time now) {
  // A shot shows the last picture at or before its time.
  for (; next_shot_ < shots_.size() && shots_[next_shot_] < now; ++next_shot_) TakeShot(shots_[next_shot_]);
}

void WebFrontEnd::OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time) {
  if (rate != rate_) Flush();
  rate_ = rate;
  samples_.insert(samples_.end(), samples, samples + count);
}

void WebFrontEnd::Flush() {
  PlaySamples(samples_.data(), samples_.size(), rate_);
  samples_.clear();
}

void WebFrontEnd::OnSync(pc::Time now) {
  Deliver(now);
  const pc::Time page_now = PageClock();
  if (starting_) {
    if (now >= kLongestStart) {
      StartPacing(now);
    } else if (page_now - last_yield_ > kLongestBusy) {
      YieldUntil(page_now);
    }
    return;
  }
  const pc::Time ahead = now - (page_now - origin_);
  if (ahead > kAhead) {
    YieldUntil(origin_ + now);
  } else if (ahead < -kGiveUp) {
    origin_ = page_now - now;
  } else if (page_now - last_yield_ > kLongestBusy) {
    YieldUntil(page_now);
  }
}

void WebFrontEnd::YieldUntil(pc::Time wall_time) {
  Flush();
  Sleep(wall_time - PageClock());
  last_yield_ = PageClock();
  ++stats_.yields;
  if (pad_) ReadPad();
}

void WebFrontEnd::ReadPad() {
  host::ScriptEvent state;
  state.kind = host::ScriptEvent::Kind::kJoy;
  uint8_t x = 50, y = 50, buttons = 0;
  // A pad that went away leaves the stick centred with its buttons up.
  web::ReadPad(x, y, buttons);
  state.x = x;
  state.y = y;
  state.buttons = buttons;
  if (pad_known_ && state.x == pad_state_.x && state.y == pad_state_.y && state.buttons == pad_state_.buttons)
    return;
  pad_known_ = true;
  pad_state_ = state;
  if (!script_) hold_.Add(state);
}

void WebFrontEnd::Key(std::vector<uint8_t> bytes) {
  if (script_) return;
  host::ScriptEvent event;
  event.kind = host::ScriptEvent::Kind::kKeyBytes;
  event.bytes = std::move(bytes);
  hold_.Add(std::move(event));
}

void WebFrontEnd::RequestClose() {
  if (close_requested_) return;
  close_requested_ = true;
  host::ScriptEvent close;
  close.kind = host::ScriptEvent::Kind::kClose;
  hold_.Add(close);
}

void WebFrontEnd::Deliver(pc::Time now) {
  std::vector<host::ScriptEvent> due;
  if (script_) {
    for (; next_event_ < script_->events.size() && script_->events[next_event_].time <= now; ++next_event_)
      due.push_back(script_->events[next_event_]);
  }
  for (host::ScriptEvent& event : hold_.Release(now, pc::TimerPeriod(machine_))) due.push_back(std::move(event));
  for (host::ScriptEvent& event : due) {
    event.time = now;
    host::ApplyEvent(machine_, event);
    if (record_) record_->Write(event);
  }
}

void WebFrontEnd::Finish() {
  Flush();
  const pc::Time end = machine_.Now();
  // The display keeps what the program left on it, also when no retrace
  // came after its last change.
  host::RgbImage last = host::RenderFrame(pc::CurrentFrame(machine_), font_);
  TakeShotsBefore(end);
  if (last != displayed_) Show(std::move(last));
  for (; next_shot_ < shots_.size(); ++next_shot_) TakeShot(shots_[next_shot_]);
}

}  // namespace web
