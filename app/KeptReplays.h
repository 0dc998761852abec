// The session's side of the replays the game keeps of its best runs: every level run recorded from
// its start, and the replay shelf the game keeps them on, in a folder beside the preferences file. A
// replayed session gets a shelf that answers as the recorded one did and touches no file; a session
// whose preferences are not kept on disk (a sweep, a read-only store) keeps nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/runtime/SceneRecorder.h"

namespace ragride {

class KeptReplays {
public:
    ~KeptReplays();

    // Call after the session's own recording has started and before the first scene loads.
    void start(platform::Engine& engine, platform::FrameLoop& loop, platform::Presentation& presentation,
               const platform::PreferencesStore& store, const Options& options, float frameTime);
    void afterFrame();
    // What the game asked to watch, once.
    std::optional<platform::ReplayShelf::WatchRequest> takeWatchRequest();

    platform::ReplayShelf* shelf() { return shelf_ ? &*shelf_ : nullptr; }

    // Where the replays kept beside a preferences file go.
    static std::filesystem::path folderFor(const std::filesystem::path& preferences);

private:
    platform::Engine* engine_ = nullptr;
    std::optional<platform::ReplayShelf> shelf_;
    std::unique_ptr<platform::SceneRecorder> recorder_;
};

} // namespace ragride
