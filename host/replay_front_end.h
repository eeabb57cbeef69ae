// The headless front end of cont-replay: feeds the script to the machine
// at its times, records the frames and samples that come out, and writes
// the outputs asked for at the end of the run.
#pragma once

#include <cstdint>
#include <vector>

#include "host/frame_render.h"
#include "host/psf_font.h"
#include "host/replay_options.h"
#include "host/replay_script.h"
#include "pc/front_end.h"
#include "pc/machine.h"

namespace host {

// Thrown from OnSync when the run reaches its time limit; nothing in the
// machine catches it, so it ends Machine::Run where it stands.
struct TimeLimitReached {};

class ReplayFrontEnd : public pc::FrontEnd {
 public:
  ReplayFrontEnd(pc::Machine& machine, const ReplayOptions& options, Script script,
                 const PsfFont& font);
  void OnFrame(const pc::DisplayFrame& frame, pc::Time now) override;
  void OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time now) override;
  void OnSync(pc::Time now) override;
  // After the run: writes the remaining outputs. False when any could not
  // be written (each failure reported on standard error).
  bool Finish();

 private:
  bool WriteFrame(const RgbImage& image, pc::Time now);
  bool WriteShot(const Shot& shot, const RgbImage& image);
  bool WriteText();

  pc::Machine& machine_;
  const ReplayOptions& options_;
  Script script_;
  const PsfFont& font_;
  size_t next_event_ = 0;
  std::vector<Shot> shots_;  // by time
  size_t next_shot_ = 0;
  // The picture on the display since the last frame that changed it.
  RgbImage displayed_;
  uint64_t generation_ = 0;
  bool have_frame_ = false;
  std::vector<uint8_t> samples_;
  uint32_t rate_ = 0;
  bool ok_ = true;
};

}  // namespace host
