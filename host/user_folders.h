// The user's own folders, as the XDG base directory rules name them: a
// variable that is unset, empty or not an absolute path counts as unset,
// and the folder under the home folder is used instead.
#pragma once

#include <filesystem>
#include <optional>

namespace host {

// $XDG_CONFIG_HOME, else $HOME/.config; none without either.
std::optional<std::filesystem::path> ConfigHome();
// $XDG_DATA_HOME, else $HOME/.local/share; none without either.
std::optional<std::filesystem::path> DataHome();

}  // namespace host
