// The command line of cont: its own options start with "--" and are taken
// out before the program sees the rest, which it gets exactly as given
// (-RUN among it). The same options may come from the player's options file
// and from the environment variable CONT_OPTIONS, read in that order before
// the command line, so a launching game that starts "cont -RUN" unchanged
// can still set them; the later word wins, and a flag set earlier can be
// turned off again (--no-fullscreen, --no-sharp, --no-stats).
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

// Options from elsewhere than the command line: words split at blanks,
// options only, `where` naming the source in messages (CONT_OPTIONS, or
// the file's path). A file may hold comments: a word that starts with '#'
// and the rest of its line.
struct OptionWords {
  std::string text;
  std::string where;
  bool is_file = false;  // comments allowed, and messages name the line
};

// The player's options file, $XDG_CONFIG_HOME/cont/options
// (~/.config/cont/options); none without a home folder.
std::optional<std::filesystem::path> OptionsFilePath();
// Its text into `text`: a file that is not there holds no options. False
// with `error` saying why when it is there but cannot be read.
bool ReadOptionsFile(const std::filesystem::path& path, std::string& text, std::string& error);

// Parses `before` in order, then argv[1..]; the later word wins. On a bad
// option returns false with `error` naming it and where it was.
bool ParseContOptions(const std::vector<OptionWords>& before, const std::vector<std::string>& argv,
                      ContOptions& options, std::string& error);

}  // namespace host
