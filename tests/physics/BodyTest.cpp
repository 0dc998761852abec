/*
 * Runs rigid bodies in a small physics world and checks that their poses and those of their scene
 * objects stay in step. Code moves an object or a body, the sandbox runs fixed steps of 0.02 s,
 * and both sides are compared: moves by code must reach the body, and simulated motion must come
 * back to the object, also through parents with or without a body. Later tests turn to move
 * requests, forces, mass, type changes, switching off, drawn poses and slow motion. A step comes
 * between moving an object and looking at its body, because that is when the two are matched.
 */
#include <gtest/gtest.h>

#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace testing_support;

namespace {

struct Bodies : ::testing::Test {
    PhysicsSandbox game;
    // Only for objects that have a RigidBody: the pointer is used without a check.
    RigidBody& bodyOf(SceneObject& o) { return *o.get<RigidBody>(); }
};

TEST_F(Bodies, ABoxComesToRestOnAChainGroundAndSleeps) {
    game.ground();
    SceneObject& box = game.box({0, 3});
    game.seconds(4);
    // The centre rests half a box height above the ground line. The 4 s cover the fall from y = 3
    // and the time at rest the body needs before it may sleep.
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.position().x, 0, 1e-3f);
    EXPECT_NEAR(box.rotation(), 0, 0.1f);
    EXPECT_LT(bodyOf(box).velocity().length(), 1e-3f);
    EXPECT_FALSE(bodyOf(box).isAwake());
}

TEST_F(Bodies, ANestedBodyWritesItsPoseThroughATurnedScaledParent) {
    SceneObject& holder = game.scene().createObject("Holder");
    holder.setPosition({5, 2, 0});
    holder.setRotation(30);
    holder.setLocalScale({2, 2, 1});
    SceneObject& bone = game.scene().createObject("Bone", &holder);
    // Scale 2 and a turn of 30 degrees put the bone 2 units from the holder, at (5 + 1.73, 2 + 1).
    // It therefore starts at y = 3, the height the last check compares with.
    bone.setLocalPosition({1, 0, 0});
    bone.add<RigidBody>().setAngularVelocity(90);
    bone.add<BoxCollider>();
    bodyOf(bone).setVelocity({1, 0});
    game.steps(10);
    // The object's world pose is the body's, whatever its parents do.
    EXPECT_NEAR(bone.position().x, bodyOf(bone).position().x, 1e-4f);
    EXPECT_NEAR(bone.position().y, bodyOf(bone).position().y, 1e-4f);
    EXPECT_NEAR(bone.rotation(), bodyOf(bone).rotation(), 1e-3f);
    EXPECT_EQ(holder.position(), (Vec3{5, 2, 0})) << "the parent stays where code put it";
    EXPECT_LT(bone.position().y, 3.0f) << "it fell";
}

TEST_F(Bodies, CodeThatMovesAnObjectCarriesTheBodyWithIt) {
    SceneObject& box = game.box({0, 0});
    // Without gravity the second step changes x alone, so y can be checked against exactly the 5
    // that code set.
    bodyOf(box).setGravityScale(0);
    bodyOf(box).setVelocity({1, 0});
    game.steps(1);
    box.setPosition({10, 5, 0});
    box.setRotation(45);
    game.steps(1);
    // Teleported, keeping its velocity: one step of 1 unit/s from the new place.
    EXPECT_NEAR(bodyOf(box).position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(bodyOf(box).position().y, 5, 1e-4f);
    EXPECT_NEAR(bodyOf(box).rotation(), 45, 1e-3f);
    EXPECT_NEAR(bodyOf(box).velocity().x, 1, 1e-4f);

    // Moving the parent of a body moves it too.
    SceneObject& root = game.scene().createObject("Vehicle");
    SceneObject& part = game.box({0, 0}, {1, 1}, BodyType::Dynamic, "Part");
    part.setParent(&root);
    bodyOf(part).setGravityScale(0);
    game.steps(1);
    // The root has no body of its own, so the move has to be carried down to the part's body by
    // the step.
    root.setPosition({0, 5, 0});
    game.steps(1);
    EXPECT_NEAR(bodyOf(part).position().y, 5, 1e-4f);
}

// The step looks only at bodies something changed; these are the ways a change reaches them.
TEST_F(Bodies, ASleepingBodyIsMovedByCodeAndWokenAndWrittenBackByAHit) {
    game.ground();
    SceneObject& box = game.box({0, 3});
    // Long enough for the box to land and fall asleep; the check after it makes sure that the move
    // below really meets a sleeping body.
    game.seconds(3);
    ASSERT_FALSE(bodyOf(box).isAwake());
    box.setPosition({4, 0.5f, 0});
    game.steps(1);
    EXPECT_NEAR(bodyOf(box).position().x, 4, 1e-4f) << "a move by code reaches the sleeping body";
    EXPECT_TRUE(bodyOf(box).isAwake());

    game.seconds(3);
    ASSERT_FALSE(bodyOf(box).isAwake());
    SceneObject& ball = game.ball({1, 0.5f}, 0.25f);
    bodyOf(ball).setGravityScale(0);
    // The centres are 3 units apart, so at 8 units/s the ball touches the box in less than 0.375
    // s, about 19 steps. The 30 steps leave time for the push to show.
    bodyOf(ball).setVelocity({8, 0});
    game.steps(30);
    EXPECT_GT(box.position().x, 4.05f) << "the hit woke it and its object follows";
    EXPECT_NEAR(box.position().x, bodyOf(box).position().x, 1e-4f);
    EXPECT_NEAR(box.rotation(), bodyOf(box).rotation(), 1e-3f);
}

// The write-back keeps the scale and depth code gave an object last, not those it had when its body
// was made: a grown cart takes its rider along at twice the distance.
TEST_F(Bodies, ScaleAndDepthSetByCodeOnAMovingBodyHoldForWhatHangsFromIt) {
    SceneObject& cart = game.box({0, 0}, {1, 1}, BodyType::Dynamic, "Cart");
    SceneObject& rider = game.box({1, 0}, {0.2f, 0.2f}, BodyType::Dynamic, "Rider");
    rider.setParent(&cart);
    // Both get the same velocity and no gravity, so neither drifts from the other and the distance
    // between them changes only through the scale.
    for (SceneObject* o : {&cart, &rider}) {
        bodyOf(*o).setGravityScale(0);
        bodyOf(*o).setVelocity({1, 0});
    }
    game.steps(5);
    cart.setLocalScale({2, 2, 1});
    // x and y are read back and set unchanged, so only the depth is new. The write-back of the
    // next steps must not bring back the old z.
    cart.setLocalPosition({cart.localPosition().x, cart.localPosition().y, 3});
    game.steps(5);
    EXPECT_FLOAT_EQ(cart.localPosition().z, 3);
    EXPECT_NEAR(rider.localPosition().x, 1, 1e-4f) << "it keeps its place under the grown cart";
    // Local x is still 1, and the cart's scale of 2 makes that 2 units in the world.
    EXPECT_NEAR(bodyOf(rider).position().x, bodyOf(cart).position().x + 2, 1e-4f);
    EXPECT_NEAR(rider.position().x, bodyOf(rider).position().x, 1e-4f);
}

// A lamp on a moving cart, once straight on it and once through a holder without a body: its body
// stays at rest, so nothing writes it, yet it must go where the cart takes its object.
TEST_F(Bodies, BodiesThatDoNotMoveThemselvesGoWhereTheBodyTheyHangFromTakesThem) {
    SceneObject& cart = game.box({0, 0}, {2, 1}, BodyType::Dynamic, "Cart");
    bodyOf(cart).setGravityScale(0);
    SceneObject& lamp = game.box({0, 2}, {0.2f, 0.2f}, BodyType::Static, "Lamp");
    lamp.setParent(&cart);
    SceneObject& holder = game.scene().createObject("Holder", &cart);
    // The holder has no body, so the flag's body has to find the cart through it. In the cart's
    // space the flag stands at (1, 3).
    holder.setLocalPosition({1, 0, 0});
    SceneObject& flag = game.box({0, 0}, {0.2f, 0.2f}, BodyType::Static, "Flag");
    flag.setParent(&holder);
    flag.setLocalPosition({0, 3, 0});
    game.steps(1);
    bodyOf(cart).setVelocity({2, 0});
    bodyOf(cart).setAngularVelocity(30);
    // 20 steps are 0.4 s: the cart travels 0.8 units and turns 12 degrees, so the parts have both
    // a shift and a turn to follow.
    game.steps(20);
    // They catch up in the step after the one that moved the cart.
    bodyOf(cart).setVelocity({0, 0});
    bodyOf(cart).setAngularVelocity(0);
    // With the cart standing still the parts no longer trail it by a step, and body and object can
    // be compared within a narrow tolerance.
    game.steps(2);
    for (SceneObject* o : {&lamp, &flag}) {
        EXPECT_NEAR(bodyOf(*o).position().x, o->position().x, 1e-4f) << o->name;
        EXPECT_NEAR(bodyOf(*o).position().y, o->position().y, 1e-4f) << o->name;
        EXPECT_NEAR(bodyOf(*o).rotation(), o->rotation(), 1e-3f) << o->name;
    }
    EXPECT_GT(bodyOf(flag).position().x, 0.5f) << "it went along";
}

TEST_F(Bodies, BodiesFollowWhatTheyHangFromAfterChangingParents) {
    SceneObject& oldHolder = game.scene().createObject("OldHolder");
    SceneObject& newHolder = game.scene().createObject("NewHolder");
    SceneObject& bone = game.box({0, 0}, {1, 1}, BodyType::Dynamic, "Bone");
    bodyOf(bone).setGravityScale(0);
    bone.setParent(&oldHolder);
    // A step under the old holder first, so that the later change of parent has an existing tie to
    // undo.
    game.steps(1);
    bone.setParent(&newHolder);
    game.steps(1);
    // Both holders move before the same step, in different directions: a body still tied to the
    // old one would show y = -5.
    oldHolder.setPosition({0, -5, 0});
    newHolder.setPosition({7, 0, 0});
    game.steps(1);
    EXPECT_NEAR(bodyOf(bone).position().x, 7, 1e-4f);
    EXPECT_NEAR(bodyOf(bone).position().y, 0, 1e-4f) << "the old holder no longer carries it";

    // A moved object that goes before the step leaves nothing behind.
    newHolder.setPosition({9, 0, 0});
    // The bone hangs from this holder and goes with it, after the move but before the step that
    // would have handled the move. Moving the other holder gives that step something to do.
    game.scene().destroy(newHolder);
    game.scene().flushDestroys();
    oldHolder.setPosition({1, 1, 0});
    game.steps(2);
    EXPECT_EQ(game.world.counts().bodies, 0);
}

// The grinder takes a bone out of its figure in place and puts it at the exit.
TEST_F(Bodies, ABoneTakenOutOfItsParentStaysPutUntilCodeMovesIt) {
    SceneObject& figure = game.box({0, 5}, {1, 1}, BodyType::Kinematic, "Figure");
    figure.setRotation(30);
    SceneObject& bone = game.box({0, 0}, {0.2f, 1}, BodyType::Dynamic, "Bone");
    bone.setParent(&figure);
    bone.setLocalPosition({1, 0, 0});
    game.steps(5);
    // Only x is compared with this later: the bone is dynamic, so gravity may change its y in the
    // step that follows.
    Vec3 before = bone.position();
    bone.setParent(nullptr);
    EXPECT_NEAR(bone.position().x, before.x, 1e-4f);
    game.steps(1);
    EXPECT_NEAR(bone.position().x, before.x, 0.05f) << "no jump when it changes parents";
    bone.setPosition({10, 0, 0});
    game.steps(1);
    EXPECT_NEAR(bone.get<RigidBody>()->position().x, 10, 1e-4f);
}

// A running figure: its root body is moved by the physics step, and its kinematic bones go along.
TEST_F(Bodies, KinematicPartsGoAlongWithAParentTheStepMovesAndOnesWithAVelocityOfTheirOwnDoNot) {
    SceneObject& root = game.box({0, 5}, {1, 1}, BodyType::Dynamic, "Root");
    bodyOf(root).setGravityScale(0);
    SceneObject& bone = game.box({0, 7}, {0.2f, 1}, BodyType::Kinematic, "Bone");
    bone.setParent(&root);
    SceneObject& drifter = game.box({0, 9}, {0.2f, 1}, BodyType::Kinematic, "Drifter");
    drifter.setParent(&root);
    game.steps(1);
    // Set after the first step, when the drifter is already part of the figure. From here its own
    // velocity decides: 50 steps of 0.02 s at 1 unit/s take it from y = 9 to 10.
    bodyOf(drifter).setVelocity({0, 1});
    for (int i = 0; i < 50; ++i) {
        // Each request starts from where the body is now, so 50 of them add up to 5 units.
        bodyOf(root).movePosition(bodyOf(root).position() + Vec2{0.1f, 0});
        game.steps(1);
    }
    EXPECT_NEAR(root.position().x, 5, 1e-3f);
    EXPECT_NEAR(bone.localPosition().x, 0, 1e-4f) << "the bone kept its place on the root";
    EXPECT_NEAR(bone.localPosition().y, 2, 1e-4f);
    // The bone's body is placed from the root's pose before the step, so it lacks the last 0.1.
    EXPECT_NEAR(bodyOf(bone).position().x, 4.9f, 1e-3f) << "its body a step behind";
    EXPECT_NEAR(drifter.position().x, 0, 1e-4f) << "a part moving by its own velocity goes its own way";
    EXPECT_NEAR(drifter.position().y, 10, 1e-3f);
}

TEST_F(Bodies, AKinematicBodyMovedByCodePushesWhatItMeets) {
    SceneObject& pusher = game.box({-2, 0}, {1, 1}, BodyType::Kinematic, "Pusher");
    SceneObject& ball = game.ball({0, 0}, 0.5f);
    bodyOf(ball).setGravityScale(0);
    for (int i = 0; i < 60; ++i) {
        // 0.05 units in a step of 0.02 s is a speed of 2.5 units/s. The gap to the ball is 1 unit,
        // so contact comes after about 20 of the 60 moves.
        pusher.setPosition(pusher.position() + Vec3{0.05f, 0, 0});
        game.steps(1);
    }
    EXPECT_GT(ball.position().x, 0.5f) << "the kinematic box moved with a velocity, so it shoved the ball";
    EXPECT_GT(bodyOf(ball).velocity().x, 0.5f);
    EXPECT_NEAR(bodyOf(pusher).velocity().x, 0, 1e-5f) << "the sync velocity lasts one step";

    // A jump further than a step can carry is a placement.
    pusher.setPosition({40, 0, 0});
    game.steps(1);
    EXPECT_NEAR(bodyOf(pusher).position().x, 40, 1e-4f);
}

TEST_F(Bodies, AMoveRequestIsReachedAtTheNextStepAndTheLastOneWins) {
    SceneObject& box = game.box({0, 0});
    auto& body = bodyOf(box);
    // Drag slows whatever moves by velocity; the request must still end at its target and not
    // short of it.
    body.setLinearDrag(0.5f);
    body.movePosition({1.5f, 0});
    // Replaces the first request and is not added to it: the box ends at x = 1, not at 1.5 or 2.5.
    body.movePosition({1, 1});
    body.moveRotation(-60);
    game.steps(1);
    EXPECT_NEAR(body.position().x, 1, 1e-3f);
    EXPECT_NEAR(body.position().y, 1, 1e-3f);
    EXPECT_NEAR(body.rotation(), -60, 1e-2f);
    EXPECT_NEAR(box.position().x, 1, 1e-3f);
    // Gravity is on for this box, yet its share of this step does not show in the velocity either.
    EXPECT_NEAR(body.velocity().length(), 0, 1e-4f) << "the move leaves the velocity as it was";
    // No request: gravity alone acts.
    game.steps(1);
    EXPECT_LT(body.position().y, 1);
}

TEST_F(Bodies, FreezeXKeepsTheBodysXWhileItFallsAndTurns) {
    game.ground();
    SceneObject& box = game.box({0, 4}, {2, 0.5f});
    auto& body = bodyOf(box);
    body.setFreezePositionX(true);
    // A sideways velocity is given on purpose: the freeze must take it away, not just hold back
    // outside forces.
    body.setVelocity({5, 0});
    body.setAngularVelocity(120);
    game.seconds(0.5f);
    EXPECT_FLOAT_EQ(body.position().x, 0);
    EXPECT_FLOAT_EQ(box.position().x, 0);
    EXPECT_LT(body.position().y, 3.5f);
    EXPECT_GT(std::abs(body.rotation()), 10);
    EXPECT_EQ(body.velocity().x, 0);

    body.setFreezePositionX(false);
    // The velocity has to be given again, since the freeze left it at 0. Five steps at 5 units/s
    // would cover 0.5 units.
    body.setVelocity({5, 0});
    game.steps(5);
    EXPECT_GT(body.position().x, 0.1f);
}

TEST_F(Bodies, FreezeRotationStopsTurning) {
    SceneObject& box = game.box({0, 0});
    auto& body = bodyOf(box);
    body.setFreezeRotation(true);
    body.addTorque(100, ForceMode::Impulse);
    game.steps(5);
    EXPECT_FLOAT_EQ(body.rotation(), 0);
}

TEST_F(Bodies, ForcesActForOneStepImpulsesAndVelocityChangesAtOnce) {
    SceneObject& box = game.box({0, 0}, {1, 1});
    auto& body = bodyOf(box);
    body.setGravityScale(0);
    body.setMass(2);
    EXPECT_FLOAT_EQ(body.getMass(), 2);

    body.addForce({10, 0}); // 10 N on 2 kg for one 0.02 s step: +0.1 m/s
    // Three steps for a force that acts in one: if it stayed on, the velocity would be 0.3 and not
    // 0.1.
    game.steps(3);
    EXPECT_NEAR(body.velocity().x, 0.1f, 1e-5f);

    body.addForce({0, 4}, ForceMode::Impulse); // at once: +2 m/s
    EXPECT_NEAR(body.velocity().y, 2, 1e-5f);
    // This mode leaves the mass out: 0.1 + 1 = 1.1, where an impulse of 1 on 2 kg would add only
    // 0.5.
    body.addForce({1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.velocity().x, 1.1f, 1e-5f);

    body.addTorque(90, ForceMode::VelocityChange);
    EXPECT_NEAR(body.angularVelocity(), 90, 1e-3f);
    float inertia = body.inertia();
    // Torque impulses count in radians, angular velocity in degrees: inertia times 30 degrees in
    // radians adds 30 to the 90 already there.
    body.addTorque(inertia * 30 * kDegToRad, ForceMode::Impulse);
    EXPECT_NEAR(body.angularVelocity(), 120, 1e-2f);
}

TEST_F(Bodies, MassAndCentreOfMass) {
    SceneObject& box = game.box({0, 0}, {2, 1});
    auto& body = bodyOf(box);
    EXPECT_FLOAT_EQ(body.getMass(), 1) << "a set mass, whatever the shape";
    body.setUseAutoMass(true);
    EXPECT_NEAR(body.getMass(), 2, 1e-5f) << "area 2 at density 1";
    // Automatic mass follows the collider while it is on: the area of 2 times the new density of 3
    // gives 6.
    box.get<BoxCollider>()->setDensity(3);
    EXPECT_NEAR(body.getMass(), 6, 1e-4f);

    body.setUseAutoMass(false);
    body.setMass(4);
    // The box stands unturned at the origin, so the local and the world centre are the same point
    // here.
    body.setCenterOfMass({0, -1});
    EXPECT_NEAR(body.centerOfMass().y, -1, 1e-5f);
    EXPECT_NEAR(body.worldCenterOfMass().y, -1, 1e-5f);
    EXPECT_NEAR(body.getMass(), 4, 1e-5f);
    // The set centre stays when the shape changes.
    box.get<BoxCollider>()->setSize({4, 1});
    EXPECT_NEAR(body.centerOfMass().y, -1, 1e-5f);

    // A static or kinematic body still reports its mass.
    body.setBodyType(BodyType::Kinematic);
    EXPECT_FLOAT_EQ(body.getMass(), 4);
}

TEST_F(Bodies, ChangingTheTypeFreezesAndReleases) {
    SceneObject& box = game.box({0, 5});
    auto& body = bodyOf(box);
    body.setBodyType(BodyType::Kinematic);
    body.setGravityScale(0);
    game.steps(20);
    EXPECT_FLOAT_EQ(box.position().y, 5) << "kinematic: gravity does not act";
    body.setBodyType(BodyType::Dynamic);
    // Gravity was also scaled to 0 above, so both the type and the scale must be set back before
    // the box can fall.
    body.setGravityScale(1);
    game.steps(20);
    EXPECT_LT(box.position().y, 4.8f);
}

TEST_F(Bodies, DisablingTheComponentOrTheObjectTakesTheBodyOutOfTheWorld) {
    game.ground();
    SceneObject& box = game.box({0, 3});
    auto& body = bodyOf(box);
    body.setEnabled(false);
    game.steps(20);
    EXPECT_FLOAT_EQ(box.position().y, 3);
    EXPECT_FALSE(body.isSimulated());

    // Moved while its body is out of the world; when enabled again, the body must take the
    // object's pose and not the one it left with.
    box.setPosition({2, 3, 0});
    body.setEnabled(true);
    game.steps(20);
    EXPECT_NEAR(box.position().x, 2, 1e-4f) << "it starts again where its object was put";
    EXPECT_LT(box.position().y, 3);

    box.setActive(false);
    float y = box.position().y;
    game.steps(10);
    EXPECT_FLOAT_EQ(box.position().y, y);
    // The circle lies round the box's own centre, so a collider left in the world would be found.
    EXPECT_TRUE(game.world.overlapCircle(box.position().xy(), 0.1f).empty());
}

TEST_F(Bodies, ATemplateCopyGetsABodyOfItsOwn) {
    auto crateTemplate = std::make_unique<SceneObject>("Crate");
    crateTemplate->add<RigidBody>();
    crateTemplate->add<BoxCollider>();
    // Both copies come from one template that is not in the scene. Only the first gets a velocity,
    // so a shared body would show in the x of the second.
    SceneObject& a = game.scene().instantiate(*crateTemplate, Vec3{0, 0, 0});
    SceneObject& b = game.scene().instantiate(*crateTemplate, Vec3{5, 0, 0});
    bodyOf(a).setVelocity({1, 0});
    game.steps(1);
    EXPECT_GT(a.position().x, 0);
    EXPECT_NEAR(b.position().x, 5, 1e-6f);
    EXPECT_EQ(crateTemplate->get<RigidBody>()->state(), nullptr) << "the template itself is not simulated";
    EXPECT_EQ(game.world.counts().bodies, 2);
}

TEST_F(Bodies, DrawnPosesLieBetweenTheLastTwoSteps) {
    SceneObject& box = game.box({0, 0});
    SceneObject& sprite = game.scene().createObject("Sprite", &box);
    sprite.setLocalPosition({1, 0, 0});
    bodyOf(box).setGravityScale(0);
    bodyOf(box).setVelocity({1, 0});
    game.steps(2);
    Vec2 p;
    float r = 0;
    // The sprite has no body; its drawn pose comes from the body of its parent. The factor runs
    // from the step before the last at 0 to the last one at 1.
    game.world.drawnPose(sprite, 0.5f, p, r);
    EXPECT_NEAR(p.x, 1 + 0.03f, 1e-5f) << "halfway between x = 0.02 and x = 0.04, plus the sprite's offset";
    game.world.drawnPose(sprite, 1, p, r);
    EXPECT_NEAR(p.x, sprite.position().x, 1e-5f);
}

// The game runs slow motion as a smaller time scale with a proportionally smaller step; in game
// time a throw must fly the same way.
TEST(TimeScale, ATrajectoryInSlowMotionMatchesTheOneAtNormalSpeedInGameTime) {
    auto throwBall = [](float timeScale, float step) {
        PhysicsSandbox game;
        game.time().setTimeScale(timeScale);
        game.time().setFixedStep(step);
        SceneObject& ball = game.ball({0, 0}, 0.25f);
        ball.get<RigidBody>()->setVelocity({4, 6});
        std::vector<Vec2> samples;
        double next = 0.2;
        // Both runs end by game time, not by a count of frames, since slow motion needs more
        // frames for the same throw.
        while (game.time().time < 1.2) {
            game.frames(1);
            // The small margin keeps rounding in the summed times from pushing a sample to the
            // next frame.
            if (game.time().time + 1e-6 >= next) {
                samples.push_back(ball.position().xy());
                next += 0.2;
            }
        }
        return samples;
    };
    auto normal = throwBall(1, 0.02f);
    // 0.3 * 0.02 = 0.006, so scale and step shrink by the same factor.
    auto slow = throwBall(0.3f, 0.006f);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(normal.size(), slow.size());
    for (std::size_t i = 0; i < normal.size(); ++i) {
        // The paths match only roughly: a sample is taken in the first frame past its mark, and
        // smaller steps add up gravity a little differently.
        EXPECT_NEAR(normal[i].x, slow[i].x, 0.05f) << "sample " << i;
        EXPECT_NEAR(normal[i].y, slow[i].y, 0.1f) << "sample " << i;
    }
}

TEST_F(Bodies, NonsenseNumbersAreRefusedInsteadOfReachingTheSolver) {
    SceneObject& box = game.box({1, 1});
    auto& body = bodyOf(box);
    float nan = std::nanf("");
    body.setVelocity({nan, 0});
    body.addForce({0, nan});
    body.movePosition({nan, nan});
    body.setMass(nan);
    // Two steps, because a NaN accepted as velocity, force, target or mass would spread into the
    // position as soon as the solver uses it.
    game.steps(2);
    EXPECT_TRUE(std::isfinite(body.position().x));
    // The same by the other way in: the object's pose, which the next step would carry over to its
    // body.
    box.setPosition({nan, 0, 0});
    game.steps(2);
    EXPECT_TRUE(std::isfinite(body.position().x));
}

} // namespace
