/*
 * Places bodies in and around trigger fields that carry an AreaEffector and compares the velocity
 * they gain with force × time ÷ mass. Gravity is zero in the effector tests, so a change in
 * velocity comes from the field. One step is 0.02 s and the balls weigh 1 kg, which makes 10 N
 * worth 0.2 units per second a step. The last test turns to gravity itself, which a scene can set
 * through a component.
 */
#include <gtest/gtest.h>

#include "platform/physics/AreaEffector.h"
#include "platform/physics/PhysicsSettings.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace testing_support;

namespace {

TEST(AreaEffector, PushesTheBodiesInItsFieldOnlyWhileEnabled) {
    PhysicsSandbox game;
    game.world.setGravity({0, 0});
    SceneObject& blast = game.scene().createObject("Blast");
    auto& field = blast.add<CircleCollider>();
    field.setRadius(3);
    field.setTrigger(true);
    auto& effector = blast.add<AreaEffector>();
    effector.forceAngle = 90;
    effector.forceMagnitude = 20;
    effector.setEnabled(false);
    SceneObject& inside = game.ball({1, 0}, 0.3f);
    SceneObject& outside = game.ball({6, 0}, 0.3f);
    SceneObject& fixed = game.box({-1, 0}, {0.5f, 0.5f}, BodyType::Static, "Fixed");
    // A baseline with the effector off: the ball already lies in the trigger, yet gains nothing.
    game.steps(5);
    EXPECT_EQ(inside.get<RigidBody>()->velocity(), Vec2{});

    effector.setEnabled(true);
    game.steps(5); // 20 N on 1 kg for 0.1 s
    // Five steps of 0.4 make 2. Had the effector missed its first step, the result would be 1.6.
    EXPECT_NEAR(inside.get<RigidBody>()->velocity().y, 2, 1e-3f) << "from the first step it is on";
    EXPECT_NEAR(inside.get<RigidBody>()->velocity().x, 0, 1e-5f);
    EXPECT_EQ(outside.get<RigidBody>()->velocity(), Vec2{});
    EXPECT_FLOAT_EQ(fixed.position().y, 0);

    effector.setEnabled(false);
    // Nothing brakes the ball once the effector is off, so its velocity must stay exactly the
    // same.
    Vec2 v = inside.get<RigidBody>()->velocity();
    game.steps(5);
    EXPECT_EQ(inside.get<RigidBody>()->velocity(), v);
}

TEST(AreaEffector, TheAngleTurnsWithTheObjectAndTheVariationSpreadsTheStrength) {
    PhysicsSandbox game;
    game.world.setGravity({0, 0});
    SceneObject& fan = game.scene().createObject("Fan");
    fan.setRotation(90);
    auto& field = fan.add<BoxCollider>();
    field.setSize({10, 10});
    field.setTrigger(true);
    auto& effector = fan.add<AreaEffector>();
    effector.forceMagnitude = 10;
    effector.forceVariation = 5;
    SceneObject& a = game.ball({0, 0}, 0.2f);
    SceneObject& b = game.ball({2, 0}, 0.2f);
    // A single step means a single draw of strength for each ball. Between 10 - 5 and 10 + 5 N,
    // that gives a speed from 0.1 to 0.3.
    game.steps(1);
    Vec2 va = a.get<RigidBody>()->velocity(), vb = b.get<RigidBody>()->velocity();
    EXPECT_NEAR(va.x, 0, 1e-5f) << "angle 0 relative to a fan turned by 90°: straight up";
    EXPECT_GT(va.y, 0.1f - 1e-5f);
    EXPECT_LE(va.y, 0.3f + 1e-5f);
    EXPECT_NE(va.y, vb.y) << "each body draws its own strength";
}

TEST(AreaEffector, ARadialFieldPushesEveryBodyAwayFromItsOrigin) {
    PhysicsSandbox game;
    game.world.setGravity({0, 0});
    SceneObject& blast = game.scene().createObject("Blast");
    blast.setPosition({0, -1, 0});
    auto& field = blast.add<CircleCollider>();
    field.setRadius(6);
    field.setTrigger(true);
    auto& effector = blast.add<AreaEffector>();
    effector.radial = true;
    effector.forceMagnitude = 10;
    SceneObject& left = game.ball({-3, -1}, 0.2f);
    // Offset (3, 3) from the origin of the field, so the push is at 45° and splits into 0.7071 on
    // each axis. This ball is 4.24 away and the left one 3, yet both gain 0.2: distance does not
    // weaken the push.
    SceneObject& above = game.ball({3, 2}, 0.2f);
    game.steps(1);
    Vec2 vl = left.get<RigidBody>()->velocity(), va = above.get<RigidBody>()->velocity();
    EXPECT_NEAR(vl.x, -0.2f, 1e-4f) << "10 N on 1 kg for one step, straight away";
    EXPECT_NEAR(vl.y, 0, 1e-5f);
    EXPECT_NEAR(va.x, 0.2f * 0.7071f, 1e-4f) << "along the line from the origin";
    EXPECT_NEAR(va.y, 0.2f * 0.7071f, 1e-4f);
}

TEST(PhysicsSettings, TheSceneSetsGravityAndTheNextSceneStartsFromTheDefault) {
    PhysicsSandbox game;
    // Only scene 1 gets the component. Scene 2 has none, so it must return to the default instead
    // of keeping -3.
    game.build = [](Scene& scene, int index) {
        if (index == 1) scene.createObject("Settings").add<PhysicsSettings>().gravity = {0, -3};
    };
    game.engine.loadSceneNow(1);
    game.frames(1);
    EXPECT_EQ(game.world.gravity(), (Vec2{0, -3}));
    game.engine.loadSceneNow(2);
    EXPECT_EQ(game.world.gravity(), PhysicsWorld::kDefaultGravity);
}

} // namespace
