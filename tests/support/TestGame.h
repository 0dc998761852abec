// A headless engine for tests and benchmarks: the real frame loop at a fixed frame time.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/runtime/FrameLoop.h"

namespace testing_support {

struct TestGame {
    platform::Engine engine{1234};
    platform::FrameLoop loop{engine};

    TestGame() {
        engine.setSceneBuilder([this](platform::Scene& scene, int index) {
            if (build) build(scene, index);
            return true;
        });
        engine.loadSceneNow(0);
    }

    platform::Scene& scene() { return engine.scene(); }
    platform::Time& time() { return engine.time(); }

    void frames(int n, float frameTime = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            loop.runFrame(frameTime);
    }

    std::function<void(platform::Scene&, int)> build;
};

// Objects of that name (effect copies are named after their templates) in the scene and not ending.
int liveObjects(const platform::Scene& scene, const std::string& name);

} // namespace testing_support
