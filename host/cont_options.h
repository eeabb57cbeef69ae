// The command line of cont: its own options start with "--" and are taken
// out before the program sees the rest, which it gets exactly as given
// (-RUN among it). The same options may come from the environment
// variable CONT_OPTIONS, read first, so a launching game that starts
// "cont -RUN" unchanged can still set them; the command line wins.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/picture_place.h"

namespace host {

// How the window shows the picture.
struct DisplayChoices {
  bool fullscreen = false;      // at the desktop's resolution
  bool whole = false;           // --sharp: whole multiples only, no smoothing
  Aspect aspect = Aspect::k4To3;
  int scale = 3;                // the window is this many times the picture at its aspect ...
  std::optional<int> width, height;  // ... unless its size was given
  // The window's size as chosen: 320x240 (or 320x200 with square pixels)
  // times the scale, or the size given.
  int WindowWidth() const;
  int WindowHeight() const;
};

struct ContOptions {
  bool help = false;
  bool version = false;
  bool demo = false;              // play the demo in the player's copy of it
  DisplayChoices display;
  bool stats = false;
  std::optional<std::filesystem::path> record;
  std::optional<std::string> audio_driver;
  std::vector<std::string> args;  // the program's command line
};

extern const char* const kContUsage;
extern const char* const kContVersion;

// Parses the words of CONT_OPTIONS (split at blanks; options only), then
// argv[1..]. On a bad option returns false with `error` naming it.
bool ParseContOptions(const std::string& environment, const std::vector<std::string>& argv, ContOptions& options,
                      std::string& error);

}  // namespace host
