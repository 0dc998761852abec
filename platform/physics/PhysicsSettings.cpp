/*
 * Pushes the scene's physics settings into the engine's world when enabled and puts the defaults
 * back when disabled; without a world it does nothing.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void PhysicsSettings::onEnable() {
    if (PhysicsWorld* world = engine().find<PhysicsWorld>()) {
        world->setGravity(gravity);
        world->setSolverIterations(velocityIterations, positionIterations);
        world->setContinuousCollision(continuousCollision);
    }
}

void PhysicsSettings::onDisable() {
    if (PhysicsWorld* world = engine().find<PhysicsWorld>()) {
        world->setGravity(PhysicsWorld::kDefaultGravity);
        // These literals repeat the field defaults in the header; change both together.
        world->setSolverIterations(8, 3);
        world->setContinuousCollision(true);
    }
}

} // namespace platform
