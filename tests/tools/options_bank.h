// A bank that uses every option of the entry formats the program reads,
// so that a conversion which drops one changes the run: PCX runs of count
// 0, runs past row ends, literal and run-coded bytes, palettes with their
// low bits set, pictures smaller or larger than the screen; fonts with
// empty and blank frames; digits of odd sizes, taller than the strip and
// past the screen's edge, one more than the countdown uses; modules in
// each layout with loops, fine-tune, commands, unused patterns and order
// entries past the song's end.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/bank_file.h"
#include "tools/lib/module_writer.h"

namespace kit {

enum class PictureShape { kFullScreen, kSmallWithSpill, kTallerThanScreen };

struct OptionsBank {
  PictureShape picture = PictureShape::kFullScreen;
  tools::ModuleLayout layout = tools::ModuleLayout::kInstruments31;
  std::string tag = "M.K.";
};

std::vector<tools::BankEntry> OptionsBankEntries(const OptionsBank& options);

// The tune of the options bank, and the time one pass of it takes.
std::vector<uint8_t> OptionsTune(const OptionsBank& options);
inline constexpr double kOptionsTuneSeconds = 226 * 4 * 0.02;  // rows x ticks a row x 20 ms

}  // namespace kit
