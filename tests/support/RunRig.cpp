/*
 * Joins a seeded engine, physics, an in-memory store and a presentation into one rig.
 */
#include "tests/support/RunRig.h"

#include <stdexcept>

#include "platform/replay/StateDump.h"
#include "platform/runtime/PhysicsStage.h"

namespace testing_support {

RunRig::RunRig(std::uint32_t seed) : engine(seed) {
    platform::attachPhysics(engine, loop, world);
    engine.provide(prefs);
    std::string error;
    presentation = platform::Presentation::create(engine, loop, {}, error);
    if (!presentation) throw std::runtime_error(error);
    engine.setSceneBuilder([this](platform::Scene& scene, int) {
        // `build` is looked up at each scene load, so a test may set it after construction;
        // without it the scene loads empty.
        if (build) build(scene);
        return true;
    });
}

std::string RunRig::dump() {
    return platform::dumpState(engine, &prefs).dump();
}

void RunRig::stop() {
    presentation.reset();
    engine.shutdown();
}

} // namespace testing_support
