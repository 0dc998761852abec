#include "platform/runtime/PhysicsStage.h"

namespace platform {

void attachPhysics(Engine& engine, FrameLoop& loop, PhysicsWorld& world) {
    engine.provide(world);
    world.setLog(&engine.log());
    loop.stages().physicsStep = [&world](float step) { world.step(step); };
    // Each scene starts from a fresh world, so that it runs the same whatever ran before it.
    engine.addSceneStartHook([&world](Scene&) { world.resetIfEmpty(); });
}

} // namespace platform
