#include "host/cont_front_end.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "host/apply_event.h"
#include "host/cont_keys.h"
#include "host/screenshot.h"

namespace host {
namespace {

// The machine runs this far ahead of the wall clock before it sleeps
// until the wall clock catches up. Each sleep is a wakeup of the host, and
// nothing the player sees or hears needs finer steps: a changed picture
// waits for its own moment (OnFrame), the sound is queued tens of
// milliseconds ahead, and window events wake the sleep at once.
constexpr pc::Time kAhead = 8 * pc::kMillisecond;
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

// While the machine is behind and never sleeps, events are still fetched
// this often.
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
  // SDL can block on the window's events only with no stick to poll;
  // without a window, or with a pad, the front end sleeps on its own.
  wait_on_events_ = video_ && !pad_;
}

pc::Time ContFrontEnd::WallTime() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin_).count();
}

void ContFrontEnd::OnFrame(const pc::DisplayFrame& frame, pc::Time now) {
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
    std::this_thread::sleep_for(std::chrono::nanoseconds(-late));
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
  skipped_frames_ = 0;
  ++stats_.frames_shown;
  stats_.worst_lateness_ms = std::max(stats_.worst_lateness_ms, static_cast<double>(late) / pc::kMillisecond);
}

void ContFrontEnd::OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time) {
  if (audio_) audio_->Play(samples, count, rate);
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
  if (starting_) {
    if (now >= kLongestStart) StartPacing(now);
    if (WallTime() >= next_poll_) Poll();
    return;
  }
  const pc::Time ahead = now - WallTime();
  if (ahead > kAhead) {
    WaitUntil(now);
  } else if (ahead < -kGiveUp) {
    origin_ = Clock::now() - std::chrono::nanoseconds(now);
  } else if (now - ahead >= next_poll_) {
    Poll();
  }
}

void ContFrontEnd::WaitUntil(pc::Time wall_time) {
  for (pc::Time left = wall_time - WallTime(); left > 0; left = wall_time - WallTime()) {
    if (!wait_on_events_) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(left));
      break;
    }
    // Whole milliseconds, rounded up: a little late is made up by the
    // next run, a little early would be a second wakeup.
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, static_cast<int>((left + pc::kMillisecond - 1) / pc::kMillisecond))) {
      // Timed out with every event fetched.
      next_poll_ = WallTime() + kPollEvery;
      return;
    }
    Handle(event);
  }
  Poll();
}

void ContFrontEnd::Poll() {
  next_poll_ = WallTime() + kPollEvery;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void ContFrontEnd::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: {
      ScriptEvent close;
      close.kind = ScriptEvent::Kind::kClose;
      hold_.Add(close);
      break;
    }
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
      if (pad_) PadChanged();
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
  const uint8_t x = AxisToStick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
  const uint8_t y = AxisToStick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
  uint8_t buttons = 0;
  const SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                               SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};
  for (int i = 0; i < 4; ++i)
    if (SDL_GameControllerGetButton(pad_, kButtons[i])) buttons = static_cast<uint8_t>(buttons | 1 << i);
  ScriptEvent stick;
  stick.kind = ScriptEvent::Kind::kJoy;
  stick.x = x;
  stick.y = y;
  stick.buttons = buttons;
  hold_.Add(stick);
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
