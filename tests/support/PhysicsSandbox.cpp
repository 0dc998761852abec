/*
 * Sets up scenes with physics and moves them forward in whole frames. The constructor ties the
 * world to the frame loop, so running frames in steps is what advances the bodies that ground, box
 * and ball put into the scene.
 */
#include "tests/support/PhysicsSandbox.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/runtime/PhysicsStage.h"

namespace testing_support {

PhysicsSandbox::PhysicsSandbox() {
    platform::attachPhysics(engine, loop, world);
}

void PhysicsSandbox::steps(int n) {
    // Dividing by the time scale cancels the scaling: with a step of 0.02 and scale 0.5 the frame
    // lasts 0.04. A scale of 0 divides by 1 instead.
    for (int i = 0; i < n; ++i)
        loop.runFrame(time().fixedStep / (time().timeScale > 0 ? time().timeScale : 1));
}

void PhysicsSandbox::seconds(float s) {
    // Rounds to the nearest step, so a float quotient just under 50 still gives 50 steps.
    steps(static_cast<int>(std::lround(s / time().fixedStep)));
}

platform::SceneObject& PhysicsSandbox::ground(float top, float halfWidth, std::string tag, int layer) {
    auto& o = scene().createObject("Ground");
    o.tag = std::move(tag);
    o.layer = layer;
    auto& poly = o.add<platform::PolygonCollider>();
    // Counter-clockwise from the bottom left, 5 units deep: top 0 spans y from -5 to 0.
    poly.setPaths({{{-halfWidth, top - 5}, {halfWidth, top - 5}, {halfWidth, top}, {-halfWidth, top}}});
    return o;
}

platform::SceneObject& PhysicsSandbox::box(platform::Vec2 at, platform::Vec2 size, platform::BodyType type,
                                           std::string name) {
    auto& o = scene().createObject(std::move(name));
    o.setPosition({at, 0});
    auto& body = o.add<platform::RigidBody>();
    body.setBodyType(type);
    o.add<platform::BoxCollider>().setSize(size);
    return o;
}

platform::SceneObject& PhysicsSandbox::ball(platform::Vec2 at, float radius, platform::BodyType type,
                                            std::string name) {
    auto& o = scene().createObject(std::move(name));
    o.setPosition({at, 0});
    o.add<platform::RigidBody>().setBodyType(type);
    o.add<platform::CircleCollider>().setRadius(radius);
    return o;
}

} // namespace testing_support
