// One run of the game: the engine and its subsystems, set up in the order they depend on each other,
// the frames played until the run ends, and the report at the end.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "app/KeptReplays.h"
#include "app/Options.h"
#include "app/ReplayBar.h"
#include "app/RunFiles.h"
#include "app/RunScore.h"
#include "app/ScreenNotice.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Json.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TextAssets.h"
#include "platform/input/MergedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/OutsideServices.h"
#include "platform/runtime/PhysicsView.h"
#include "platform/runtime/Presentation.h"
#include "platform/services/AdsSdk.h"
#include "platform/store/PreferencesStore.h"

namespace ragride {

class GameSession {
public:
    // `runFiles` has read its recording or script already.
    GameSession(const Options& options, RunFiles runFiles);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Plays the run; returns the process exit code.
    int run();
    // The run's summary, once run() has returned (the --summary file's contents).
    const platform::JsonValue& summary() const { return summary_; }
    // Leaves out the summary line a headless run prints at its end.
    void setQuiet(bool quiet) { quiet_ = quiet; }

    // Called after every frame with the engine, for benchmarks that watch a run from the inside.
    std::function<void(platform::Engine&)> afterEachFrame;

private:
    using Clock = std::chrono::steady_clock;

    void setUpWorld();
    bool setUpPresentation(std::string& error);
    void setUpScenes();
    void playFrames();
    // Plays a kept replay the game asked for, in an engine of its own, while this session waits.
    void watch(const platform::ReplayShelf::WatchRequest& request);
    ReplayBar::Words barWords();
    int report(int exitCode);
    int sceneFailure() const;

    const Clock::time_point started_ = Clock::now();
    const Options options_;

    // Declared before the engine: the scene's sound sources stop their voices as the engine ends, and
    // its physics components leave the world.
    platform::AudioMixer mixer_;
    platform::AudioClipLibrary sounds_;
    platform::PhysicsWorld physics_;
    // Before the engine: downloads and SDK callbacks may still be in flight as its scene ends.
    platform::OutsideServices services_;
    // Before the engine and the presentation: its video covers the screen and its events reach the
    // scene's facade.
    platform::AdsSdk ads_;
    platform::Engine engine_;
    platform::PreferencesStore store_;
    std::filesystem::path assets_;
    platform::ComponentRegistry registry_;
    std::unique_ptr<platform::TemplateLibrary> templates_;
    std::unique_ptr<platform::SceneFiles> sceneFiles_;
    std::unique_ptr<platform::TextAssets> texts_;
    std::unique_ptr<platform::AudioOutput> audio_;
    platform::FrameLoop loop_{engine_};
    std::unique_ptr<platform::Presentation> presentation_;
    // After the presentation: the recorder, the replay and the level recordings hand its input source
    // back as they end.
    RunFiles runFiles_;
    ScreenNotice notice_;
    KeptReplays kept_;
    std::optional<platform::PhysicsView> physicsView_;
    std::optional<Autopilot> autopilot_;
    std::optional<platform::MergedInput> pilotAndPlayer_;
    RunScoreWatch score_;

    platform::JsonValue summary_;

    platform::Renderer* renderer_ = nullptr;
    bool windowed_ = false;
    bool quiet_ = false;
    float frameTime_;
    int failedScene_ = -1;
};

} // namespace ragride
