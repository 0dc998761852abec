// A headless game that records or replays its runs with the same pieces the executable uses: the
// frame loop with physics, the input service and user interface fed by a script or a recording, and
// a store in memory. Build the same scene in two rigs and compare them frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Presentation.h"
#include "platform/store/PreferencesStore.h"

namespace testing_support {

struct RunRig {
    // The world outlives the engine's scene; the presentation goes before the engine.
    platform::PhysicsWorld world;
    platform::Engine engine;
    platform::FrameLoop loop{engine};
    platform::PreferencesStore prefs{":memory:", engine.log()};
    std::unique_ptr<platform::Presentation> presentation;
    std::function<void(platform::Scene&)> build;

    explicit RunRig(std::uint32_t seed = 7);
    ~RunRig() { stop(); }

    platform::ScriptedInput& script() { return presentation->script(); }
    platform::Input& input() { return presentation->input(); }
    bool start(int scene = 0) { return engine.loadSceneNow(scene); }
    void frame(float frameTime = 1.0f / 60.0f) { loop.runFrame(frameTime); }
    std::string dump();
    // Ends the scene and the presentation; what derives from the rig calls it before its own
    // members go.
    void stop();
};

} // namespace testing_support
