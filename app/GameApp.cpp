#include "app/GameApp.h"

#include <cstdio>

#include "app/GameSession.h"
#include "app/RunFiles.h"

namespace ragride {

int runGame(const Options& requested) {
    RunFiles runFiles;
    if (std::string error; !runFiles.load(requested, error)) {
        std::fprintf(stderr, "ragride: %s\n", error.c_str());
        return 2;
    }
    Options options = runFiles.effective(requested);
    GameSession session(options, std::move(runFiles));
    return session.run();
}

} // namespace ragride
