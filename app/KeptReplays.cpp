#include "app/KeptReplays.h"

#include "game/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/store/DataFolder.h"

namespace ragride {

KeptReplays::~KeptReplays() {
    if (engine_ && shelf_) engine_->withdraw<platform::ReplayShelf>();
}

std::filesystem::path KeptReplays::folderFor(const std::filesystem::path& preferences) {
    return preferences.parent_path() / "replays" / "best";
}

void KeptReplays::start(platform::Engine& engine, platform::FrameLoop& loop,
                        platform::Presentation& presentation, const platform::PreferencesStore& store,
                        const Options& options, float frameTime) {
    bool replaying = !options.replayPath.empty();
    // A store that keeps nothing on disk (in memory by choice, read-only, or no file could be made)
    // would name no replay once the game ends: none is kept.
    if (!replaying && store.inMemory()) return;
    std::filesystem::path prefs = options.prefsPath.empty() || replaying
                                      ? platform::defaultPreferencesPath()
                                      : std::filesystem::path(options.prefsPath);
    engine_ = &engine;
    shelf_.emplace(platform::ReplayShelf::Settings{folderFor(prefs), RAGRIDE_VERSION, replaying},
                   engine.log());
    engine.provide(*shelf_);
    if (replaying) return;
    platform::SceneRecorder::Settings settings;
    settings.build = RAGRIDE_VERSION;
    settings.scenes = {scenes::game};
    settings.frameTime = frameTime;
    // A state check hashes the whole scene, a few frames' work; every five seconds still tells
    // where a kept run stops repeating, at a fifth of the cost of a check every second.
    settings.checkEvery = 300;
    recorder_ = std::make_unique<platform::SceneRecorder>(engine, loop, presentation, store, settings);
    shelf_->recording = [this] { return recorder_->recordingThroughThisFrame(); };
}

void KeptReplays::afterFrame() {
    if (recorder_) recorder_->afterFrame();
}

std::optional<platform::ReplayShelf::WatchRequest> KeptReplays::takeWatchRequest() {
    return shelf_ ? shelf_->takeWatchRequest() : std::nullopt;
}

} // namespace ragride
