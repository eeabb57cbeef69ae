#include "host/cont_front_end.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "host/apply_event.h"
#include "host/cont_keys.h"
#include "host/cont_signals.h"
#include "host/screenshot.h"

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

// While the machine is behind and never sleeps, and through the unpaced
// start, events are still fetched this often.
constexpr pc::Time kPollEvery = 4 * pc::kMillisecond;

// Until the first picture the player sees a black window and hears
// nothing (the delay calibration, the joystick detection, the loading), so
// the machine runs that part as fast as it can and the pacing starts from
// the picture. A program that shows no picture is paced from this machine
// time on all the same.
constexpr pc::Time kLongestStart = 500 * pc::kMillisecond;

bool ShowsSomething(const pc::DisplayFrame& frame) {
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

// The pad's buttons as the joystick's buttons 1-4.
constexpr SDL_GameControllerButton kPadButtons[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                    SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};

uint8_t AxisToStick(int16_t value) { return static_cast<uint8_t>((int32_t{value} + 32768) * 100 / 65535); }

}  // namespace

ContFrontEnd::ContFrontEnd(pc::Machine& machine, VideoOut* video, AudioOut* audio, SDL_GameController* pad,
                           const PsfFont& font, Clock::time_point started, SessionRecord* record)
    : machine_(machine),
      video_(video),
      audio_(audio),
      pad_(pad),
      font_(font),
      started_(started),
      record_(record),
      origin_(started) {
  if (pad_) PadChanged();
  display_fd_ = video_ ? video_->ConnectionFd() : -1;
  poll_on_wake_ = pad_ || (video_ && display_fd_ < 0);
  // A signal may have come while the window and sound were opening: the
  // program then ends at its first step, before any sync.
  if (PassOnSignal()) Deliver(machine_.Now());
}

pc::Time ContFrontEnd::WallTime() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin_).count();
}

void ContFrontEnd::OnFrame(const pc::DisplayFrame& frame, pc::Time now) {
  if (PassOnSignal()) return;
  if (!have_frame_ || frame.generation != generation_) {
    have_frame_ = true;
    generation_ = frame.generation;
    frame_pending_ = true;
  }
  if (starting_ && frame_pending_ && ShowsSomething(frame)) StartPacing(now);
  // Black until then, as the window already is.
  if (starting_ || !video_ || !frame_pending_) return;
  pc::Time late = WallTime() - now;
  if (late < -kFrameEarly) {
    WaitUntil(now);
    if (close_requested_) return;
    late = WallTime() - now;
  }
  // Drawing takes host time the machine then has to make up; while it is
  // behind, a few pictures are left out so that the sound keeps flowing.
  if (late > kFrameBehind && skipped_frames_ < kMaxSkippedFrames) {
    ++skipped_frames_;
    return;
  }
  if (frame.kind == pc::DisplayFrame::Kind::kGraphics) {
    video_->ShowIndexed(frame.pixels, frame.dac);
    if (stats_.first_picture_ms < 0 && !starting_)
      stats_.first_picture_ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  } else {
    video_->Show(RenderFrame(frame, font_));
  }
  frame_pending_ = false;
  drawn_since_poll_ = true;
  skipped_frames_ = 0;
  ++stats_.frames_shown;
  stats_.worst_lateness_ms = std::max(stats_.worst_lateness_ms, static_cast<double>(late) / pc::kMillisecond);
}

void ContFrontEnd::OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time now) {
  if (audio_) audio_->Play(samples, count, rate, now);
}

void ContFrontEnd::StartPacing(pc::Time now) {
  starting_ = false;
  origin_ = Clock::now() - std::chrono::nanoseconds(now);
}

void ContFrontEnd::OnSync(pc::Time now) {
  // What came in since the last sync, whichever callback fetched it,
  // reaches the machine at a sync, which a replay of the recording meets
  // at the same machine time.
  Deliver(now);
  if (PassOnSignal()) return;
  if (starting_) {
    if (now >= kLongestStart) StartPacing(now);
    if (WallTime() >= next_poll_) PollIfReady();
    return;
  }
  const pc::Time wall = WallTime();
  const pc::Time ahead = now - wall;
  if (ahead > kAhead) {
    stats_.worst_ahead_ms = std::max(stats_.worst_ahead_ms, static_cast<double>(ahead) / pc::kMillisecond);
    WaitUntil(now);
  } else if (ahead < -kGiveUp) {
    origin_ = Clock::now() - std::chrono::nanoseconds(now);
  } else if (ahead < 0 && wall >= next_poll_) {
    PollIfReady();
  }
}

bool ContFrontEnd::PassOnSignal() {
  if (!close_requested_ && SignalArrived()) RequestClose();
  return close_requested_;
}

void ContFrontEnd::RequestClose() {
  if (close_requested_) return;
  close_requested_ = true;
  // It reaches the machine, and the recording, with the rest of the input
  // at the next sync.
  ScriptEvent close;
  close.kind = ScriptEvent::Kind::kClose;
  hold_.Add(close);
}

void ContFrontEnd::WaitUntil(pc::Time wall_time) {
  if (drawn_since_poll_ || poll_on_wake_) Poll();
  pollfd fds[2];
  nfds_t count = 0;
  if (display_fd_ >= 0) fds[count++] = {display_fd_, POLLIN, 0};
  if (SignalWakeFd() >= 0) fds[count++] = {SignalWakeFd(), POLLIN, 0};
  while (!PassOnSignal()) {
    const pc::Time left = wall_time - WallTime();
    if (left <= 0) break;
    const timespec timeout{static_cast<time_t>(left / pc::kSecond), static_cast<long>(left % pc::kSecond)};
    const int ready = ppoll(fds, count, &timeout, nullptr);
    if (ready > 0 && display_fd_ >= 0 && (fds[0].revents & POLLIN)) {
      Poll();
    } else if (ready == 0) {
      if (poll_on_wake_) Poll();
      break;
    }
  }
}

void ContFrontEnd::PollIfReady() {
  next_poll_ = WallTime() + kPollEvery;
  pollfd display{display_fd_, POLLIN, 0};
  const bool readable = display_fd_ >= 0 && poll(&display, 1, 0) > 0;
  if (readable || drawn_since_poll_ || poll_on_wake_) Poll();
}

void ContFrontEnd::Poll() {
  next_poll_ = WallTime() + kPollEvery;
  drawn_since_poll_ = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void ContFrontEnd::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(event.key);
      break;
    case SDL_WINDOWEVENT:
      if (video_ && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     event.window.event == SDL_WINDOWEVENT_EXPOSED))
        video_->Redraw();
      break;
    case SDL_MOUSEMOTION: {
      int16_t x = 0, y = 0;
      if (!video_ || !video_->ToMouse(event.motion.x, event.motion.y, x, y)) break;
      ScriptEvent mouse;
      mouse.kind = ScriptEvent::Kind::kMouse;
      mouse.x = x;
      mouse.y = y;
      hold_.Add(mouse);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (pad_) PadEvent(event);
      break;
    default:
      break;
  }
}

void ContFrontEnd::Key(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  const SDL_Scancode code = key.keysym.scancode;
  // The front end's own keys: Alt+Enter and F11 switch full screen and
  // never reach the program.
  if (code == SDL_SCANCODE_RETURN && (enter_swallowed_ || (down && !key.repeat && (key.keysym.mod & KMOD_ALT)))) {
    if (!enter_swallowed_ && video_) video_->ToggleFullScreen();
    enter_swallowed_ = down;
    return;
  }
  if (code == SDL_SCANCODE_F11) {
    if (down && !key.repeat && video_) video_->ToggleFullScreen();
    return;
  }
  if (code == SDL_SCANCODE_F12) {
    if (down && !key.repeat) Screenshot();
    return;
  }
  // A repeat is the keyboard's typematic make code, sent again.
  ScriptEvent bytes;
  bytes.kind = ScriptEvent::Kind::kKeyBytes;
  bytes.bytes = SetOneBytes(code, !down);
  hold_.Add(std::move(bytes));
}

void ContFrontEnd::PadChanged() {
  pad_state_.kind = ScriptEvent::Kind::kJoy;
  pad_state_.x = AxisToStick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
  pad_state_.y = AxisToStick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
  pad_state_.buttons = 0;
  for (int i = 0; i < 4; ++i)
    if (SDL_GameControllerGetButton(pad_, kPadButtons[i]))
      pad_state_.buttons = static_cast<uint8_t>(pad_state_.buttons | 1 << i);
  hold_.Add(pad_state_);
}

// One event at a time: the pad's state read now would miss a button
// pressed and let go between two looks at the events.
void ContFrontEnd::PadEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERAXISMOTION) {
    if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
      pad_state_.x = AxisToStick(event.caxis.value);
    } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
      pad_state_.y = AxisToStick(event.caxis.value);
    } else {
      return;
    }
  } else {
    const auto* button = std::find(std::begin(kPadButtons), std::end(kPadButtons), event.cbutton.button);
    if (button == std::end(kPadButtons)) return;
    const auto bit = static_cast<uint8_t>(1 << (button - std::begin(kPadButtons)));
    pad_state_.buttons =
        static_cast<uint8_t>(event.cbutton.state == SDL_PRESSED ? pad_state_.buttons | bit : pad_state_.buttons & ~bit);
  }
  hold_.Add(pad_state_);
}

void ContFrontEnd::Deliver(pc::Time now) {
  for (const ScriptEvent& event : hold_.Release(now, pc::TimerPeriod(machine_))) {
    ApplyEvent(machine_, event);
    if (record_) record_->Write(event);
  }
}

void ContFrontEnd::Screenshot() {
  if (const auto file = WriteScreenshot(".", RenderFrame(pc::CurrentFrame(machine_), font_))) {
    std::fprintf(stderr, "cont: screenshot %s\n", file->filename().c_str());
  } else {
    std::fprintf(stderr, "cont: no screenshot written (no free name, or the current directory is not writable)\n");
  }
}

}  // namespace host
