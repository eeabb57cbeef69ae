// cont --demo: the demo game folder installed with the program is played
// in the player's own copy, made the first time, so that the installed
// program can be started from a menu and its credits last from one run to
// the next. The installed folder is never written to.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// The folder --demo copies from: the environment variable CONT_DEMO_DIR
// when it is set (a build that is not installed points it at its own demo
// folder), else the folder installed with the program.
std::filesystem::path DemoSource();

// The player's copy: <data home>/cont/demo; none without a home folder.
std::optional<std::filesystem::path> DemoCopy();

// Makes `copy` from the files of `source` unless it is there already,
// then true; false with `error` saying what failed. The copy is made
// beside it under another name and renamed into place whole, under a lock
// on the folder that holds it, so a crash or a second cont starting at the
// same moment never leaves a half-made copy to play: the next start
// removes the leftover and copies again.
bool EnsureDemoCopy(const std::filesystem::path& source, const std::filesystem::path& copy, std::string& error);

}  // namespace host
