// Kinematic bodies under an animator follow their animated objects through the physics, and push
// what they meet, whether the animator moves them per frame or per physics step.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace testing_support;

namespace {

AnimationTrack track(AnimatedProperty p, Curve curve) {
    AnimationTrack t;
    t.path = "paddle";
    t.property = p;
    t.curve = std::move(curve);
    return t;
}

TEST(AnimatedBodies, KinematicBodiesFollowTheirAnimatedObjectsAndPush) {
    for (AnimatorTiming timing : {AnimatorTiming::Frame, AnimatorTiming::FixedStep}) {
        PhysicsSandbox game;
        game.world.setGravity({0, 0});
        SceneObject& figure = game.scene().createObject("Figure");
        SceneObject& paddle = game.box({0, 0}, {1, 1}, BodyType::Kinematic, "paddle");
        paddle.setParent(&figure);
        SceneObject& ball = game.ball({2, 0}, 0.5f);

        auto& animator = figure.add<Animator>();
        animator.timing = timing;
        AnimationClip push;
        push.tracks = {track(AnimatedProperty::PositionX, Curve::linear(0, 0, 1, 4)),
                       track(AnimatedProperty::Rotation, Curve::linear(0, 0, 1, 30))};
        animator.clips = {push};

        // Frames of 1/60 s against steps of 0.02 s, as in a real run.
        game.frames(30);
        auto& body = *paddle.get<RigidBody>();
        EXPECT_NEAR(body.position().x, paddle.position().x, 0.15f) << "within a step of the animated pose";
        game.frames(40);
        EXPECT_NEAR(body.position().x, 4, 1e-3f) << static_cast<int>(timing);
        EXPECT_NEAR(body.rotation(), 30, 1e-2f);
        EXPECT_GT(ball.position().x, 4.4f) << "the moving paddle shoved the ball ahead of it";
    }
}

} // namespace
