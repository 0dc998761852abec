#include "platform/runtime/PhysicsStage.h"

namespace platform {

void attachPhysics(Engine& engine, FrameLoop& loop, PhysicsWorld& world) {
    engine.provide(world);
    world.setLog(&engine.log());
    loop.stages().physicsStep = [&world](float step) { world.step(step); };
}

} // namespace platform
