// The front end of the page: paces the machine to the browser's clock and
// gives the browser its turn while the machine is ahead, shows the frames
// on the canvas, hands the card's samples to the sound worklet, and takes
// the keyboard, the gamepad and taps through the tap hold-back
// (host/tap_hold.h) into the machine and the recording.
//
// Pacing as cont's: the black, silent start runs as fast as it can; from
// the first picture on, the machine runs at most kAhead ahead of the
// page's clock, then sleeps (the page's event loop runs meanwhile, so
// input, drawing and sound go on) until the clock has caught up. A changed
// picture waits for its own moment. Nothing here blocks: every wait is a
// yield to the browser.
//
// For the page's tests a script (cont-replay's format) may drive the input
// instead, at its machine times, and the canvas may be taken at given
// machine times as cont-replay --shot takes its pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/frame_render.h"
#include "host/psf_font.h"
#include "host/replay_script.h"
#include "host/session_record.h"
#include "host/tap_hold.h"
#include "pc/front_end.h"
#include "pc/machine.h"

namespace web {

struct WebStats {
  unsigned frames_shown = 0;
  unsigned yields = 0;
  double first_picture_ms = -1;  // page clock, from the run's start; -1 when none
};

class WebFrontEnd : public pc::FrontEnd {
 public:
  // `record` may be null; `script`, when given, is the only input besides
  // a close request. `shots` are machine times.
  // `pad`: a gamepad was attached as the stick, and is read at each turn.
  WebFrontEnd(pc::Machine& machine, const host::PsfFont& font, host::SessionRecord* record, bool pad,
              std::optional<host::Script> script, std::vector<pc::Time> shots);
  void OnFrame(const pc::DisplayFrame& frame, pc::Time now) override;
  void OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time now) override;
  void OnSync(pc::Time now) override;
  // After the run: the last picture shown and the sound played out, the
  // shots still due taken.
  void Finish();

  // The player's input, as it comes; it reaches the machine at the next sync.
  void Key(std::vector<uint8_t> bytes);
  void RequestClose();
  const WebStats& stats() const { return stats_; }

 private:
  pc::Time WallTime() const;
  void StartPacing(pc::Time now);
  // Hands what is waiting to the page, lets the browser run until the
  // page's clock reaches `wall_time`, then fetches the pad.
  void YieldUntil(pc::Time wall_time);
  void Flush();
  void ReadPad();
  void Deliver(pc::Time now);
  void Show(host::RgbImage image);
  void TakeShotsBefore(pc::Time now);

  pc::Machine& machine_;
  const host::PsfFont& font_;
  host::SessionRecord* record_;
  std::optional<host::Script> script_;
  size_t next_event_ = 0;
  std::vector<pc::Time> shots_;  // by time
  size_t next_shot_ = 0;
  host::TapHold hold_;
  bool pad_ = false;
  bool pad_known_ = false;
  host::ScriptEvent pad_state_;  // as the page saw it last
  pc::Time started_;       // page clock at the run's start
  pc::Time origin_;        // page clock at machine time 0
  pc::Time last_yield_;    // page clock
  bool starting_ = true;
  bool close_requested_ = false;
  bool have_frame_ = false;
  uint64_t generation_ = 0;
  host::RgbImage displayed_;  // what the canvas shows
  std::vector<uint8_t> samples_;
  uint32_t rate_ = 0;
  WebStats stats_;
};

}  // namespace web
