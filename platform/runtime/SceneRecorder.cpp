/*
 * Holds at most one in-memory RunRecorder, swapped by a hook that runs at scene starts. Each start
 * drops the old recorder and, for a chosen scene, makes one from the scene seed, the store and the
 * clock of that moment. `afterFrame` and requests for a copy are passed to it, and without one
 * they do nothing or give "".
 */
#include "platform/runtime/SceneRecorder.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

SceneRecorder::SceneRecorder(Engine& engine, FrameLoop& loop, Presentation& presentation,
                             const PreferencesStore& store, Settings settings)
    : engine_(engine), loop_(loop), presentation_(presentation), store_(store),
      settings_(std::move(settings)) {
    hook_ = engine.addSceneStartHook([this](Scene& scene) { sceneStarted(scene); });
}

// The hook captures `this`, so it must not outlive the object.
SceneRecorder::~SceneRecorder() {
    engine_.removeSceneStartHook(hook_);
}

RunClock SceneRecorder::clockNow(const Engine& engine, const FrameLoop& loop) {
    const Time& t = engine.time();
    return {t.frameCount, t.time, t.realTime, t.stepCount, t.timeScale, t.fixedStep, loop.accumulator()};
}

void SceneRecorder::sceneStarted(Scene& scene) {
    // The last scene's recording gives the input back before the next one takes it.
    recorder_.reset();
    const auto& scenes = settings_.scenes;
    if (std::find(scenes.begin(), scenes.end(), scene.index()) == scenes.end()) return;
    RunRecorder::Settings s;
    s.build = settings_.build;
    s.scene = scene.index();
    s.seed = engine_.sceneSeed();
    s.frameTime = settings_.frameTime;
    s.checkEvery = settings_.checkEvery;
    s.keepInMemory = true;
    s.clock = clockNow(engine_, loop_);
    s.observeNetwork = false; // the session's recording has the network's answers
    std::string error;
    // `start` remembers the current input source as the one to put back; had the old recorder not
    // been dropped above, that would be its source, destroyed by this very assignment.
    recorder_ = RunRecorder::start(engine_, presentation_, store_, s, error);
    if (!recorder_) engine_.log().error("recording: " + error);
}

std::string SceneRecorder::recordingThroughThisFrame() const {
    return recorder_ ? recorder_->copyThroughThisFrame() : "";
}

void SceneRecorder::afterFrame() {
    if (recorder_) recorder_->afterFrame();
}

} // namespace platform
