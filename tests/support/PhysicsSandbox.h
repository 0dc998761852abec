// A headless engine with a physics world, stepping exactly one fixed step per frame, and helpers that
// build the usual test bodies: a static chain-loop ground, boxes and balls.
#pragma once

#include <cmath>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/PhysicsStage.h"
#include "tests/support/TestGame.h"

namespace testing_support {

struct PhysicsSandbox : TestGame {
    platform::PhysicsWorld world;

    PhysicsSandbox() { platform::attachPhysics(engine, loop, world); }
    ~PhysicsSandbox() { engine.shutdown(); }

    // One physics step per call at the current fixed step (and time scale 1).
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            loop.runFrame(time().fixedStep / (time().timeScale > 0 ? time().timeScale : 1));
    }
    void seconds(float s) { steps(static_cast<int>(std::lround(s / time().fixedStep))); }

    // A static slab whose top is the line y = top from x = −halfWidth to +halfWidth, as one chain loop.
    platform::SceneObject& ground(float top = 0, float halfWidth = 50, std::string tag = "Concrete",
                                  int layer = 11) {
        auto& o = scene().createObject("Ground");
        o.tag = std::move(tag);
        o.layer = layer;
        auto& poly = o.add<platform::PolygonCollider>();
        poly.setPaths({{{-halfWidth, top - 5}, {halfWidth, top - 5}, {halfWidth, top}, {-halfWidth, top}}});
        return o;
    }

    platform::SceneObject& box(platform::Vec2 at, platform::Vec2 size = {1, 1},
                               platform::BodyType type = platform::BodyType::Dynamic,
                               std::string name = "Box") {
        auto& o = scene().createObject(std::move(name));
        o.setPosition({at, 0});
        auto& body = o.add<platform::RigidBody>();
        body.setBodyType(type);
        o.add<platform::BoxCollider>().setSize(size);
        return o;
    }

    platform::SceneObject& ball(platform::Vec2 at, float radius = 0.5f,
                                platform::BodyType type = platform::BodyType::Dynamic,
                                std::string name = "Ball") {
        auto& o = scene().createObject(std::move(name));
        o.setPosition({at, 0});
        o.add<platform::RigidBody>().setBodyType(type);
        o.add<platform::CircleCollider>().setRadius(radius);
        return o;
    }
};

} // namespace testing_support
