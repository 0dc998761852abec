/*
 * Builds the path from XDG_DATA_HOME, else HOME, else the working folder, treating an empty
 * variable as unset.
 */
#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace platform {

std::filesystem::path userDataFolder() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::current_path();
    }
    std::filesystem::path folder = base / "ragride";
    // With an error code, a failed creation does not throw; the path is returned all the same.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::filesystem::path defaultPreferencesPath() {
    return userDataFolder() / "prefs.db";
}

} // namespace platform
