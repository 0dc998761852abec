// A headless game that records or replays its runs with the same pieces the executable uses: the
// frame loop with physics, the input service and user interface fed by a script or a recording, and
// a store in memory. Build the same scene in two rigs and compare them frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "platform/replay/StateDump.h"
#include "platform/runtime/PhysicsStage.h"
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

    explicit RunRig(std::uint32_t seed = 7) : engine(seed) {
        platform::attachPhysics(engine, loop, world);
        engine.provide(prefs);
        std::string error;
        presentation = platform::Presentation::create(engine, loop, {}, error);
        if (!presentation) ADD_FAILURE() << error;
        engine.setSceneBuilder([this](platform::Scene& scene, int) {
            if (build) build(scene);
            return true;
        });
    }
    ~RunRig() {
        presentation.reset();
        engine.shutdown();
    }

    platform::ScriptedInput& script() { return presentation->script(); }
    platform::Input& input() { return presentation->input(); }
    void start(int scene = 0) { engine.loadSceneNow(scene); }
    void frame(float frameTime = 1.0f / 60.0f) { loop.runFrame(frameTime); }
    std::string dump() { return platform::dumpState(engine, &prefs).dump(); }
};

} // namespace testing_support
