/*
 * Checks an explosive crate: what sets it off, what its blast does to nearby crates, figures and
 * joints, and that it goes off a single time. A blast marks the crate as done, leaves one smoke
 * object, may switch on a short force field and sets off other crates in reach within the same
 * call. The tests count smoke objects to tell how many crates went off, and step the world to see
 * effects that need time, such as the push on a ball or the removal of the crate.
 */
#include <gtest/gtest.h>

#include "game/hazards/ItemsTnt.h"
#include "platform/animation/Animator.h"
#include "platform/physics/FixedJoint.h"
#include "tests/support/HazardGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

TEST(Tnt, ABlastSetsOffEveryCrateWithinThirtyInTheSameFrameAndNoneBeyond) {
    HazardGame game;
    game.ground(-0.8f, 200);
    SceneObject& first = game.crate({0, 0});
    SceneObject& near = game.crate({25, 0});
    // Beyond 30 of both blasts, its collider wholly outside either circle.
    SceneObject& far = game.crate({-31, 0});
    game.steps(2);

    // The second crate is 25 units away and joins the chain. The third is 31 from the first and 56
    // from the second, so neither blast reaches it.
    game.tnt(first).Boom();
    EXPECT_TRUE(game.tnt(first)._on);
    EXPECT_TRUE(game.tnt(near)._on) << "the chain runs inside the first blast";
    EXPECT_FALSE(game.tnt(far)._on);
    EXPECT_EQ(game.count("Smoke"), 2);

    // What an exploded crate looks like: no box, no picture, kinematic, its explosion showing.
    EXPECT_FALSE(first.get<BoxCollider>()->isInWorld());
    EXPECT_FALSE(first.get<Sprite>()->enabled());
    EXPECT_TRUE(first.get<RigidBody>()->isKinematic());
    EXPECT_TRUE(first.find("Blast")->activeSelf());
    EXPECT_TRUE(game.tnt(first)._audio->isPlaying());

    // A second call does nothing more.
    game.tnt(first).Boom();
    game.tnt(near).Boom();
    EXPECT_EQ(game.count("Smoke"), 2);

    // The two checks at 1.9 s and 2.1 s enclose the moment of removal.
    game.seconds(1.9f);
    EXPECT_EQ(game.count("TNT"), 3);
    game.seconds(0.2f);
    EXPECT_EQ(game.count("TNT"), 1) << "the exploded crates are gone 2 s after the blast";
    EXPECT_FALSE(game.tnt(far)._on);
}

TEST(Tnt, TheForceFieldPulsesForATenthOfASecondOnlyWhenABodyIsInReach) {
    HazardGame game;
    game.world.setGravity({0, 0});
    // At 100 units from the other objects this crate has no body in reach, so its blast also
    // leaves the second crate unexploded for the next part.
    SceneObject& lone = game.crate({-100, 0});
    SceneObject& crate = game.crate({0, 0});
    SceneObject& ball = game.ball({2, 0}, 0.4f);
    game.steps(2);

    game.tnt(lone).Boom();
    game.steps(1);
    EXPECT_FALSE(game.field(lone).enabled()) << "a static world alone never switches the field on";

    game.tnt(crate).Boom();
    EXPECT_TRUE(game.field(crate).enabled());
    // On after 0.06 s and off after 0.12 s: the pulse ends between the two, around 0.1 s.
    game.seconds(0.06f);
    EXPECT_TRUE(game.field(crate).enabled());
    game.seconds(0.06f);
    EXPECT_FALSE(game.field(crate).enabled());
    // 400 N on 1 kg for about 0.1 s, away from the blast.
    Vec2 v = ball.get<RigidBody>()->velocity();
    // 400 N on 1 kg for 0.1 s gives 400 * 0.1 = 40 units/s; the bound of 35 leaves room for a step
    // more or less at the ends of the pulse.
    EXPECT_GT(v.x, 35);
    EXPECT_NEAR(v.y, 0, 1e-3f);
}

TEST(Tnt, TheBlastReleasesFiguresAndBreaksFixedJointsExceptOnThePlayersVehicle) {
    HazardGame game;
    game.ground(0, 100);
    auto tree = RagdollGame::figureTree({6, 0});
    tree->add<Animator>();
    tree->add<RigidBody>().setBodyType(BodyType::Kinematic);
    SceneObject& figure = game.add(std::move(tree));
    // Two pinned boxes, one of them part of the player's vehicle.
    SceneObject& vehiclePart = game.box({-5, 3});
    vehiclePart.layer = 9;
    vehiclePart.add<FixedJoint>();
    SceneObject& prop = game.box({-8, 3});
    prop.add<FixedJoint>();
    SceneObject& crate = game.crate({0, 0.8f}, 50, false, 2);
    game.steps(2);
    // The figure's parts start out kinematic, otherwise finding them dynamic after the blast would
    // prove nothing.
    ASSERT_TRUE(figure.find("spine1")->get<RigidBody>()->isKinematic());

    game.tnt(crate).Boom();
    auto& enemy = *figure.get<Enemy>();
    EXPECT_TRUE(enemy.sleep);
    for (auto* body : figure.componentsInChildren<RigidBody>()) {
        EXPECT_TRUE(body->isDynamic()) << body->object().path();
        EXPECT_EQ(body->gravityScale, 1);
    }
    EXPECT_TRUE(figure.get<Animator>()->enabled()) << "the figure keeps its animation";
    // Components are removed with a delay, so the joints and the root body are looked at after a
    // step.
    game.steps(1);
    EXPECT_NE(figure.get<RigidBody>(), nullptr) << "and its root body";
    EXPECT_NE(vehiclePart.get<FixedJoint>(), nullptr);
    EXPECT_EQ(prop.get<FixedJoint>(), nullptr);
    game.seconds(1);
    EXPECT_NEAR(vehiclePart.position().y, 3, 0.01f) << "still pinned";
    // Once free, the box could fall about 4.9 units in a second, so from y = 3 it has reached the
    // ground by now.
    EXPECT_LT(prop.position().y, 1.5f) << "fallen";
}

// Collisions compare squared speeds with maxForce, strictly: the crate's own speed, else the speed
// at which the two met.
TEST(Tnt, AHitOrALandingExplodesOnlyAboveTheThreshold) {
    struct Hit {
        // The threshold is 36. 6² = 36 does not exceed it, while 6.05² = 36.6 does.
        float speed;
        bool explodes;
    } hits[] = {{6, false}, {6.05f, true}};
    for (auto h : hits) {
        HazardGame game;
        game.world.setGravity({0, 0});
        SceneObject& crate = game.crate({0, 0}, 36);
        SceneObject& ball = game.ball({-3, 0}, 0.4f);
        game.steps(2);
        ball.get<RigidBody>()->setVelocity({h.speed, 0});
        game.seconds(1);
        EXPECT_EQ(game.tnt(crate)._on, h.explodes) << "hit at " << h.speed;
    }

    struct Drop {
        // The squared landing speed is 2 * 9.81 * height, and the threshold is 50: a drop from 1
        // stays below it and one from 4 goes over.
        float height;
        bool explodes;
    } drops[] = {{1, false}, {4, true}};
    for (auto d : drops) {
        HazardGame game;
        game.ground(0, 50, "Untagged");
        // The crate's centre is 0.8 above its underside, so this puts the underside exactly
        // `height` above the ground.
        SceneObject& crate = game.crate({0, 0.8f + d.height}, 50);
        game.seconds(2);
        // About 19.6 and 78.5 units²/s² on landing.
        EXPECT_EQ(game.tnt(crate)._on, d.explodes) << "dropped from " << d.height;
    }
}

TEST(Tnt, FireAndTheActionButtonSetOffOnlyTheCratesTheyShould) {
    HazardGame game;
    game.world.setGravity({0, 0});
    SceneObject& burning = game.crate({0, 0});
    // The last argument makes these two crates pickups, the kind that answers the button.
    SceneObject& pickupA = game.crate({100, 0}, 50, true);
    SceneObject& pickupB = game.crate({200, 0}, 50, true);
    SceneObject& plain = game.crate({300, 0});
    game.steps(2);

    SceneObject& fire = game.scene().createObject("Flame");
    fire.tag = "Fire";
    // The flame's circle reaches down to y = 0.5 and so overlaps the top of the crate at the
    // origin; the others are 100 units or more away.
    fire.setPosition({0, 1.5f, 0});
    auto& area = fire.add<CircleCollider>();
    area.setTrigger(true);
    area.setRadius(1);
    game.steps(2);
    EXPECT_TRUE(game.tnt(burning)._on);
    EXPECT_FALSE(game.tnt(pickupA)._on);

    game.script.tap("Boom");
    game.steps(2);
    EXPECT_TRUE(game.tnt(pickupA)._on);
    EXPECT_TRUE(game.tnt(pickupB)._on) << "every pickup of the scene on one press";
    EXPECT_FALSE(game.tnt(plain)._on) << "a crate that is not a pickup ignores the button";
    EXPECT_EQ(game.count("Smoke"), 3);

    // After the blast nothing sets a crate off again.
    game.script.tap("Boom");
    // The flame now lies on a crate that has already exploded, so fire and button both try it
    // again in the same two steps.
    fire.setPosition({100, 0, 0});
    game.steps(2);
    EXPECT_EQ(game.count("Smoke"), 3);
}

TEST(Tnt, TheBlastSoundFollowsTheTimeScale) {
    HazardGame game;
    SceneObject& crate = game.crate({0, 0});
    game.manager->slowMo = true;
    game.manager->_slowMo = 1.7f;
    game.steps(2);
    // The pitch equals the time scale, 2 - 1.7 = 0.3, and it is set before any blast.
    EXPECT_FLOAT_EQ(game.tnt(crate)._audio->pitch, 0.3f);
    EXPECT_EQ(game.tnt(crate)._audio->clip, "explosion");
    EXPECT_EQ(game.tnt(crate)._audio->priority, 200);
}

// Crates that reach each other (each one's second collider stays in the world after its blast) and
// crates removed in the frame they are reached: each goes off once, nothing breaks.
TEST(Tnt, ChainsThatComeBackAndCratesRemovedInTheSameFrameFireOnce) {
    HazardGame game;
    game.world.setGravity({0, 0});
    std::vector<SceneObject*> crates;
    // The crates stand 3 units apart, 9 from first to last, so each is within reach of all the
    // others and the chain keeps coming back to crates that are done.
    for (int i = 0; i < 4; ++i) {
        SceneObject& c = game.crate({3.0f * i, 0});
        c.add<CircleCollider>().radius = 0.5f;
        crates.push_back(&c);
    }
    game.steps(2);

    // destroy() takes effect later, so this crate is still in the world when the blast reaches it,
    // and it must go off like the rest.
    game.scene().destroy(*crates[2]);
    game.tnt(*crates[0]).Boom();
    game.scene().destroy(*crates[0]);
    // No step may run before this loop: the two destroyed crates exist until then, and the
    // pointers to them would dangle afterwards.
    for (auto* c : crates)
        EXPECT_TRUE(game.tnt(*c)._on);
    EXPECT_EQ(game.count("Smoke"), 4) << "one smoke per crate";
    game.seconds(3);
    // The crates are gone by now, and the smoke count still at four shows that none went off again
    // on the way.
    EXPECT_EQ(game.count("TNT"), 0);
    EXPECT_EQ(game.count("Smoke"), 4);
}

} // namespace
