/*
 * Turns away a bad assets folder or unloadable run files with exit code 2 before any GameSession
 * exists, then returns the session's own code.
 */
#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>

#include "app/GameSession.h"
#include "app/RunFiles.h"

namespace ragride {

int runGame(const Options& requested) {
    if (std::error_code ec;
        !requested.assetsDir.empty() && !std::filesystem::is_directory(requested.assetsDir, ec)) {
        std::fprintf(stderr, "ragride: --assets %s is not a folder\n", requested.assetsDir.c_str());
        return 2;
    }
    RunFiles runFiles;
    if (std::string error; !runFiles.load(requested, error)) {
        std::fprintf(stderr, "ragride: %s\n", error.c_str());
        return 2;
    }
    // Must come before the next line, which moves runFiles into the session.
    Options options = runFiles.effective(requested);
    GameSession session(options, std::move(runFiles));
    return session.run();
}

} // namespace ragride
