// Where the emulated Sound Blaster sits: at the port and interrupt line the
// game's settings file names when they are ones a card could have, so the
// program finds the card it was set up for; else at the factory 220h/IRQ 7.
#pragma once

#include <filesystem>

#include "pc/machine.h"

namespace host {

void PlaceCardFromConfig(const std::filesystem::path& directory, pc::MachineConfig& config);

}  // namespace host
