// The tune's instruments, synthesized here and stored as the module keeps
// them, 4 bits a sample. At note 0 the player takes 8192 sample bytes a
// second, so a looped cycle of N samples sounds at 8192 / N Hz there.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/lib/module_writer.h"

namespace demo {

// Instrument numbers as the patterns use them.
enum Instrument : uint8_t {
  kBass = 1,      // saw-like, 128-sample cycle: note 0 is about C2
  kLead = 2,      // soft pulse with a slow vibrato, 32-sample cycle: note 0 is about C4
  kPadMinor = 3,  // minor triad in one sample, root cycle 64: note 0 is about C3
  kPadMajor = 4,  // major triad, likewise
  kKick = 5,
  kSnare = 6,
  kHat = 7,
};

// The playback rate of a sample at note 0, in samples a second.
inline constexpr double kNoteZeroRate = 8192;

std::vector<tools::ModuleInstrument> MakeInstruments();

}  // namespace demo
