// A headless engine with a physics world, stepping exactly one fixed step per frame, and helpers that
// build the usual test bodies: a static chain-loop ground, boxes and balls.
#pragma once

#include <string>

// The bodies the helpers build, for the tests that look into them.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestGame.h"

namespace testing_support {

struct PhysicsSandbox : TestGame {
    platform::PhysicsWorld world;

    PhysicsSandbox();
    ~PhysicsSandbox() { engine.shutdown(); }

    // One physics step per call at the current fixed step (and time scale 1).
    void steps(int n);
    void seconds(float s);

    // A static slab whose top is the line y = top from x = −halfWidth to +halfWidth, as one chain loop.
    platform::SceneObject& ground(float top = 0, float halfWidth = 50, std::string tag = "Concrete",
                                  int layer = 11);
    platform::SceneObject& box(platform::Vec2 at, platform::Vec2 size = {1, 1},
                               platform::BodyType type = platform::BodyType::Dynamic,
                               std::string name = "Box");
    platform::SceneObject& ball(platform::Vec2 at, float radius = 0.5f,
                                platform::BodyType type = platform::BodyType::Dynamic,
                                std::string name = "Ball");
};

} // namespace testing_support
