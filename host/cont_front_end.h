// The front end of cont: runs the machine at the pace of the wall clock
// (cont_pacing.h), shows its frames in the window, plays its card through
// the audio device and hands the keyboard, the first gamepad, the mouse,
// the window's close button and the end signals to the machine
// (cont_input.h) and into the recording when there is one. Runs without a
// window or sound when either is missing.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>

#include "host/cont_audio.h"
#include "host/cont_input.h"
#include "host/cont_pacing.h"
#include "host/cont_video.h"
#include "host/psf_font.h"
#include "host/session_record.h"
#include "pc/front_end.h"
#include "pc/machine.h"

namespace host {

struct ContStats {
  unsigned frames_shown = 0;
  double worst_lateness_ms = 0;  // how far behind its machine time a frame was shown
  // How far the machine ran ahead of the wall clock: the most machine time
  // by which a key the host sees is late.
  double worst_ahead_ms = 0;
  double first_picture_ms = -1;  // from the start of the process; -1 when none was shown
};

class ContFrontEnd : public pc::FrontEnd {
 public:
  using Clock = Pacer::Clock;
  // `video`, `audio`, `pad` and `record` may be null: no window, no sound,
  // no pad, no recording.
  // `started` is when the process started: machine time 0, so the time
  // the window and sound took to open is made up by the program's first
  // steps rather than added to them.
  ContFrontEnd(pc::Machine& machine, VideoOut* video, AudioOut* audio, SDL_GameController* pad,
               const PsfFont& font, Clock::time_point started, SessionRecord* record);
  void OnFrame(const pc::DisplayFrame& frame, pc::Time now) override;
  void OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time now) override;
  void OnSync(pc::Time now) override;
  const ContStats& stats() const { return stats_; }
  // True once the program was asked to end, by the window or a signal.
  bool close_requested() const { return close_requested_; }

 private:
  // Sleeps until the wall clock reaches `wall_time`, handling the
  // window's events meanwhile; returns early on a signal.
  void WaitUntil(pc::Time wall_time);
  // Fetches and handles the window's events. Each look costs SDL several
  // system calls, so it looks only when the display connection has
  // something to read, or after drawing, which may have read events off
  // the connection on the way.
  void Poll();
  void PollIfReady();
  // A signal that arrived becomes the machine's close request; true once
  // the program has been asked to end.
  bool PassOnSignal();
  void RequestClose();
  void Handle(const SDL_Event& event);
  void Key(const SDL_KeyboardEvent& key);
  // The input that may reach the machine now does, and is recorded.
  void Deliver(pc::Time now);
  void Screenshot();

  pc::Machine& machine_;
  VideoOut* video_;
  AudioOut* audio_;
  SDL_GameController* pad_;
  const PsfFont& font_;
  Clock::time_point started_;
  SessionRecord* record_;
  ContInput input_;
  Pacer pacer_;
  pc::Time next_poll_ = 0;  // wall time
  int display_fd_ = -1;     // readable when the window has events
  // Events that no descriptor announces (a pad, a display we cannot wait
  // on) are fetched at every wakeup.
  bool poll_on_wake_ = false;
  bool close_requested_ = false;
  bool drawn_since_poll_ = false;
  uint64_t generation_ = 0;
  bool have_frame_ = false;
  bool frame_pending_ = false;  // a changed picture not yet shown
  ContStats stats_;
};

}  // namespace host
