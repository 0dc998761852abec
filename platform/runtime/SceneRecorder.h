// Records every run of the chosen scenes from the scene's start, in memory: a recording that begins
// in the middle of a session, with the seed its scene started from, the preferences and the engine's
// clock there, so that a fresh engine replays that run alone exactly. Each start of a chosen scene
// begins a new recording; any other scene ends it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Presentation.h"
#include "platform/runtime/RunRecorder.h"

namespace platform {

class PreferencesStore;

class SceneRecorder {
public:
    struct Settings {
        std::string build;
        std::vector<int> scenes;
        float frameTime = 1.0f / 60.0f; // the session's usual frame time
        long checkEvery = 60;           // frames between state checks
    };

    // Start it before the first scene loads and end it before the presentation ends. Another
    // recorder of the same presentation must be started before it and end after it.
    SceneRecorder(Engine& engine, FrameLoop& loop, Presentation& presentation, const PreferencesStore& store,
                  Settings settings);
    ~SceneRecorder();
    SceneRecorder(const SceneRecorder&) = delete;
    SceneRecorder& operator=(const SceneRecorder&) = delete;

    // The run of the current scene from its start through the frame being played; "" when the scene
    // is not recorded.
    std::string recordingThroughThisFrame() const;
    // After every frame.
    void afterFrame();

    // Where the engine's clock is now, for a recording that starts here.
    static RunClock clockNow(const Engine& engine, const FrameLoop& loop);

private:
    void sceneStarted(Scene& scene);

    Engine& engine_;
    FrameLoop& loop_;
    Presentation& presentation_;
    const PreferencesStore& store_;
    Settings settings_;
    std::unique_ptr<RunRecorder> recorder_;
    int hook_ = -1;
};

} // namespace platform
