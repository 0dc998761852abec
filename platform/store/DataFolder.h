// Where the game keeps the player's files: $XDG_DATA_HOME/ragride, else ~/.local/share/ragride.
#pragma once

#include <filesystem>

namespace platform {

// The folder, created if needed. Falls back to the working folder when no home is known.
std::filesystem::path userDataFolder();
std::filesystem::path defaultPreferencesPath();

} // namespace platform
