/*
 * Settles on a data folder by looking for scenes/index.json, using the non-throwing file system
 * calls.
 */
#include "app/AssetFolder.h"

namespace fs = std::filesystem;

namespace ragride {

namespace {

bool holdsScenes(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "scenes" / "index.json", ec);
}

} // namespace

fs::path findAssetFolder(const std::string& given) {
    // Returned as given, without the scenes/index.json test that the folders near the executable
    // must pass.
    if (!given.empty()) return given;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& candidate :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
            if (holdsScenes(candidate)) return candidate;
        }
    }
    return fs::path(RAGRIDE_SOURCE_ASSETS);
}

} // namespace ragride
