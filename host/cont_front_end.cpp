/*
 * Connects the running machine to the window, the sound and the player's input through its
 * callbacks. OnFrame holds a new picture until wall time reaches its machine time, OnSamples
 * passes sound on, and OnSync delivers input, then sleeps or polls as the pacer decides. Host
 * events travel from Poll through Handle into input_, and leave it for the machine only in
 * Deliver. Once a close is requested, drawing and waiting stop, so the machine runs on unpaced.
 */
#include "host/cont_front_end.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "host/apply_event.h"
#include "host/cont_signals.h"
#include "host/screenshot.h"

namespace host {

// video, audio, pad and record may each be null; the code that uses them tests for that.
ContFrontEnd::ContFrontEnd(pc::Machine& machine, VideoOut* video, AudioOut* audio, SDL_GameController* pad,
                           const PsfFont& font, Clock::time_point started, SessionRecord* record)
    : machine_(machine),
      video_(video),
      audio_(audio),
      pad_(pad),
      font_(font),
      started_(started),
      record_(record),
      input_(pad),
      pacer_(started) {
  display_fd_ = video_ ? video_->ConnectionFd() : -1;
  // A pad, or a window without a descriptor, cannot wake ppoll, so SDL has to be asked at every
  // wakeup instead.
  poll_on_wake_ = pad_ || (video_ && display_fd_ < 0);
  // A signal may have come while the window and sound were opening: the
  // program then ends at its first step, before any sync.
  if (PassOnSignal()) Deliver(machine_.Now());
}

void ContFrontEnd::OnFrame(const pc::DisplayFrame& frame, pc::Time now) {
  if (PassOnSignal()) return;
  // An unchanged generation is a picture already taken in. frame_pending_ stays set until the
  // picture is drawn, so one that was skipped gets another chance at the next call.
  if (!have_frame_ || frame.generation != generation_) {
    have_frame_ = true;
    generation_ = frame.generation;
    frame_pending_ = true;
  }
  if (pacer_.starting() && frame_pending_ && Pacer::ShowsSomething(frame)) pacer_.Start(now);
  // Black until then, as the window already is.
  if (pacer_.starting() || !video_ || !frame_pending_) return;
  pc::Time late = pacer_.WallTime() - now;
  if (Pacer::Early(late)) {
    WaitUntil(now);
    if (close_requested_) return;
    // The wait has used up time, so the lateness is measured again before the pacer judges it.
    late = pacer_.WallTime() - now;
  }
  // Drawing takes host time the machine then has to make up; while it is
  // behind, a few pictures are left out so that the sound keeps flowing.
  if (pacer_.Skip(late)) return;
  if (frame.kind == pc::DisplayFrame::Kind::kGraphics) {
    video_->ShowIndexed(frame.pixels, frame.dac);
    if (stats_.first_picture_ms < 0 && !pacer_.starting())
      stats_.first_picture_ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  } else {
    video_->Show(RenderFrame(frame, font_));
  }
  frame_pending_ = false;
  drawn_since_poll_ = true;
  pacer_.Shown();
  ++stats_.frames_shown;
  stats_.worst_lateness_ms = std::max(stats_.worst_lateness_ms, static_cast<double>(late) / pc::kMillisecond);
}

void ContFrontEnd::OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time now) {
  if (audio_) audio_->Play(samples, count, rate, now);
}

void ContFrontEnd::OnSync(pc::Time now) {
  // What came in since the last sync, whichever callback fetched it,
  // reaches the machine at a sync, which a replay of the recording meets
  // at the same machine time.
  Deliver(now);
  // Tested after Deliver, so a close already queued still gets through; one first noticed here
  // goes out at the next sync.
  if (PassOnSignal()) return;
  const Pacer::AtSync sync = pacer_.Sync(now);
  switch (sync.step) {
    case Pacer::AtSync::Step::kSleep:
      stats_.worst_ahead_ms = std::max(stats_.worst_ahead_ms, static_cast<double>(sync.ahead) / pc::kMillisecond);
      WaitUntil(now);
      break;
    case Pacer::AtSync::Step::kMayPoll:
      if (sync.wall >= next_poll_) PollIfReady();
      break;
    case Pacer::AtSync::Step::kRunOn:
      break;
  }
}

bool ContFrontEnd::PassOnSignal() {
  if (!close_requested_ && SignalArrived()) RequestClose();
  return close_requested_;
}

void ContFrontEnd::RequestClose() {
  // A second quit event or signal adds no second close to the input.
  if (close_requested_) return;
  close_requested_ = true;
  // It reaches the machine, and the recording, with the rest of the input
  // at the next sync.
  input_.Close();
}

void ContFrontEnd::WaitUntil(pc::Time wall_time) {
  // Drawing may have moved window events into SDL's own queue, where the descriptor no longer
  // shows them, so they are fetched before sleeping.
  if (drawn_since_poll_ || poll_on_wake_) Poll();
  pollfd fds[2];
  nfds_t count = 0;
  if (display_fd_ >= 0) fds[count++] = {display_fd_, POLLIN, 0};
  if (SignalWakeFd() >= 0) fds[count++] = {SignalWakeFd(), POLLIN, 0};
  // Time left is worked out afresh each round, so a wakeup by input or a signal neither lengthens
  // nor shortens the whole wait. A ppoll that a signal interrupts returns -1 and comes back to
  // this test.
  while (!PassOnSignal()) {
    const pc::Time left = wall_time - pacer_.WallTime();
    if (left <= 0) break;
    // Whole seconds and the remaining nanoseconds: 1,500,000,000 becomes 1 and 500,000,000.
    const timespec timeout{static_cast<time_t>(left / pc::kSecond), static_cast<long>(left % pc::kSecond)};
    const int ready = ppoll(fds, count, &timeout, nullptr);
    // fds[0] is the display only when display_fd_ is valid; otherwise the signal descriptor takes
    // that slot.
    if (ready > 0 && display_fd_ >= 0 && (fds[0].revents & POLLIN)) {
      Poll();
    } else if (ready == 0) {
      if (poll_on_wake_) Poll();
      break;
    }
  }
}

void ContFrontEnd::PollIfReady() {
  // Moved on even when nothing is ready, so that the descriptor check itself is also held to one
  // per kPollEvery.
  next_poll_ = pacer_.WallTime() + Pacer::kPollEvery;
  pollfd display{display_fd_, POLLIN, 0};
  const bool readable = display_fd_ >= 0 && poll(&display, 1, 0) > 0;
  if (readable || drawn_since_poll_ || poll_on_wake_) Poll();
}

void ContFrontEnd::Poll() {
  next_poll_ = pacer_.WallTime() + Pacer::kPollEvery;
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
      if (video_ && video_->ToMouse(event.motion.x, event.motion.y, x, y)) input_.Mouse(x, y);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input_.PadEvent(event);
      break;
    default:
      break;
  }
}

void ContFrontEnd::Key(const SDL_KeyboardEvent& key) {
  switch (input_.Key(key)) {
    case ContInput::Command::kToggleFullScreen:
      if (video_) video_->ToggleFullScreen();
      break;
    case ContInput::Command::kScreenshot:
      Screenshot();
      break;
    case ContInput::Command::kNone:
      break;
  }
}

void ContFrontEnd::Deliver(pc::Time now) {
  for (const ScriptEvent& event : input_.Release(now, pc::TimerPeriod(machine_))) {
    // Applied and recorded in the same order, so the recording lists events as the machine got
    // them.
    ApplyEvent(machine_, event);
    if (record_) record_->Write(event);
  }
}

void ContFrontEnd::Screenshot() {
  // Rendered from the machine's current frame, not from the window, so it works without video and
  // when the latest picture was skipped.
  if (const auto file = WriteScreenshot(".", RenderFrame(pc::CurrentFrame(machine_), font_))) {
    std::fprintf(stderr, "cont: screenshot %s\n", file->filename().c_str());
  } else {
    std::fprintf(stderr, "cont: no screenshot written (no free name, or the current directory is not writable)\n");
  }
}

}  // namespace host
