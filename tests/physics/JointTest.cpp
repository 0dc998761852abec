/*
 * Builds small mechanisms, steps them and compares what the joints report with where the bodies
 * end up. Gravity is often the load, pressing a bar, chassis or weight against whatever the joint
 * should hold. The first tests cover limits, motors, suspension and length; the later ones cover a
 * joint's lifetime as it is disabled, loses a body, waits for one or never had one. Where a body
 * comes or goes, a step or frame runs before the joint is checked, so that the change can take
 * effect.
 */
#include <gtest/gtest.h>

#include "platform/physics/DistanceJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SliderJoint.h"
#include "platform/physics/WheelJoint.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace testing_support;

namespace {

struct Joints : ::testing::Test {
    PhysicsSandbox game;
};

// A static post at the origin and a 2-unit bar to its right, hinged to it at the origin.
HingeJoint& hingedBar(PhysicsSandbox& game) {
    SceneObject& post = game.box({0, 0}, {0.2f, 0.2f}, BodyType::Static, "Post");
    SceneObject& bar = game.box({1, 0}, {2, 0.2f}, BodyType::Dynamic, "Bar");
    auto& hinge = bar.add<HingeJoint>();
    // In the bar's own space. Its centre is at x = 1, so this point is the world origin, where the
    // post stands.
    hinge.anchor = {-1, 0};
    hinge.setConnectedBody(post.get<RigidBody>());
    return hinge;
}

TEST(HingeJoint, LimitsHoldAlsoWhenWrittenHighToLow) {
    struct Case {
        // The limits as written, then the range they must act as. Written as 90 and 0 they mean 0
        // to 90, which holds the bar level; 0 and -90 let it hang straight down.
        float lower, upper;
        float expectMin, expectMax;
    };
    // Gravity swings the bar down (negative angles); the limit range stops it.
    for (Case c : {Case{-30, 45, -30, 45}, Case{90, 0, 0, 90}, Case{0, -90, -90, 0}}) {
        PhysicsSandbox game;
        HingeJoint& hinge = hingedBar(game);
        hinge.useLimits = true;
        hinge.setLimits(c.lower, c.upper);
        EXPECT_EQ(hinge.lowerAngle, c.lower) << "kept as written";
        EXPECT_EQ(hinge.upperAngle, c.upper);
        float lowest = 1000, highest = -1000;
        // The extremes are tracked over 150 steps, 3 s, so an overshoot on the way shows up and
        // not just the final angle.
        for (int i = 0; i < 150; ++i) {
            game.steps(1);
            lowest = std::min(lowest, hinge.jointAngle());
            highest = std::max(highest, hinge.jointAngle());
        }
        EXPECT_GE(lowest, c.expectMin - 2) << c.lower << ".." << c.upper;
        EXPECT_LE(highest, c.expectMax + 2) << c.lower << ".." << c.upper;
        EXPECT_NEAR(hinge.jointAngle(), c.expectMin, 2) << "hanging on the lower end of the range";
        // The bar still hangs from the post.
        EXPECT_NEAR((hinge.worldAnchor() - hinge.connectedWorldAnchor()).length(), 0, 0.01f);
    }
}

// A bone made in another pose keeps its physical range when its limits are measured from its rest
// on the parent; measured from where it was made, the same limits move with the pose.
TEST(HingeJoint, MeasuredFromRestTheRangeStaysWhateverThePoseItWasMadeIn) {
    struct Case {
        float madeAt;
        bool fromRest;
        float hangsAt; // the bar's world rotation once gravity has swung it onto its lower limit
    };
    // The post is not rotated, so from rest the lower limit is -30 in the world whatever the
    // starting pose. Measured from the pose it was made in, a bar made at 60 stops at 60 - 30 =
    // 30. Made at 0, both ways agree.
    for (Case c : {Case{0, true, -30}, Case{60, true, -30}, Case{60, false, 30}, Case{0, false, -30}}) {
        PhysicsSandbox game;
        SceneObject& post = game.box({0, 0}, {0.2f, 0.2f}, BodyType::Static, "Post");
        SceneObject& bar = game.scene().createObject("Bar", &post);
        bar.setLocalRotation(c.madeAt);
        bar.add<RigidBody>();
        bar.add<BoxCollider>().setSize({2, 0.2f});
        // Shifts the shape instead of the object, so the bar's origin stays on the post and the
        // hinge needs no anchor of its own.
        bar.get<BoxCollider>()->setOffset({1, 0});
        auto& hinge = bar.add<HingeJoint>();
        // Written straight to the fields before the first step, so the joint has to pick these
        // values up when it is made.
        hinge.connectedBody = post.get<RigidBody>();
        hinge.useLimits = true;
        hinge.lowerAngle = -30;
        hinge.upperAngle = 10;
        hinge.measureFromRest = c.fromRest;
        game.seconds(3);
        EXPECT_NEAR(bar.rotation(), c.hangsAt, 2)
            << "made at " << c.madeAt << (c.fromRest ? " from rest" : "");
        // The reported angle has the same zero as the limits. A bar made at 60 and hanging at 30
        // reads -30 when not measured from rest.
        EXPECT_NEAR(hinge.jointAngle(), c.fromRest ? c.hangsAt : -30, 2);
    }
}

TEST_F(Joints, AHingeWithoutLimitsSwingsFreelyAndItsMotorTurnsIt) {
    HingeJoint& hinge = hingedBar(game);
    // The bar keeps swinging, so its angle at the end of the loop says little; the lowest one
    // reached shows how far it got.
    float lowest = 0;
    for (int i = 0; i < 50; ++i) {
        game.steps(1);
        lowest = std::min(lowest, hinge.jointAngle());
    }
    EXPECT_LT(lowest, -85) << "swung past hanging straight down";
    // No separate flag is set: giving the motor its values has to switch it on too. The large
    // second value lets it win against the bar's weight.
    hinge.setMotor({90, 1000});
    game.seconds(1);
    EXPECT_NEAR(hinge.jointSpeed(), 90, 1);
}

// A cart: a chassis and two wheels, each wheel carrying a wheel joint to the chassis.
struct Cart {
    SceneObject* chassis;
    WheelJoint* front;
    WheelJoint* back;
};

Cart makeCart(PhysicsSandbox& game, Vec2 at) {
    Cart cart;
    cart.chassis = &game.box(at, {2, 0.4f}, BodyType::Dynamic, "Chassis");
    WheelJoint* joints[2];
    for (int i = 0; i < 2; ++i) {
        // The front wheel is 0.8 to the right and the back one 0.8 to the left, both 0.5 below the
        // chassis. For a cart at height 1 the wheels start 1 - 0.5 - 0.3 = 0.2 above the ground.
        SceneObject& wheel =
            game.ball(at + Vec2{i == 0 ? 0.8f : -0.8f, -0.5f}, 0.3f, BodyType::Dynamic, "Wheel");
        wheel.get<CircleCollider>()->setMaterial({1, 0});
        // The joint sits on the wheel and the chassis is the connected body, so translations and
        // speeds are those of the wheel relative to the chassis.
        auto& joint = wheel.add<WheelJoint>();
        joint.setConnectedBody(cart.chassis->get<RigidBody>());
        joints[i] = &joint;
    }
    cart.front = joints[0];
    cart.back = joints[1];
    return cart;
}

TEST(WheelJoint, MotorsDriveACartTheWayTheSignSays) {
    for (float speed : {-720.0f, 720.0f}) {
        PhysicsSandbox game;
        game.ground();
        Cart cart = makeCart(game, {0, 1});
        // Lets the cart drop and settle first, so the distance measured below comes from the
        // motors.
        game.seconds(1);
        float startX = cart.chassis->position().x;
        for (WheelJoint* w : {cart.front, cart.back})
            w->setMotor({speed, 50});
        EXPECT_TRUE(cart.front->useMotor);
        game.seconds(2);
        // 720° a second is about 12.6 rad/s, and at radius 0.3 that rolls some 3.8 units a second,
        // or 7.5 in 2 s. The threshold of 3 leaves room for the run-up and for slip.
        float travelled = cart.chassis->position().x - startX;
        if (speed < 0) {
            EXPECT_GT(travelled, 3) << "a negative speed rolls towards +x";
        } else {
            EXPECT_LT(travelled, -3);
        }
        EXPECT_NEAR(cart.front->jointSpeed(), speed, 30);
        EXPECT_GT(cart.chassis->position().y, 0.3f) << "still riding on its wheels";

        // Motors off: it rolls on and slows down, no longer driven.
        cart.front->setUseMotor(false);
        cart.back->setUseMotor(false);
        EXPECT_EQ(cart.front->motor.speed, speed) << "the settings stay for later";
    }
}

TEST_F(Joints, TheSuspensionGivesAndARigidOneDoesNot) {
    game.ground();
    Cart soft = makeCart(game, {-5, 1});
    Cart hard = makeCart(game, {5, 1});
    soft.front->setSuspension(1, 0.5f);
    soft.back->setSuspension(1, 0.5f);
    // Zeros must give a rigid mount, not a spring without any force; the wheel may then hardly
    // move against the chassis.
    hard.front->setSuspension(0, 0);
    hard.back->setSuspension(0, 0);
    game.seconds(2);
    EXPECT_GT(soft.front->jointTranslation(), 0.02f) << "the chassis sags: the wheel rides up towards it";
    EXPECT_NEAR(hard.front->jointTranslation(), 0, 0.01f);
}

TEST_F(Joints, ASliderMotorMovesAlongItsAxisUpToItsLimit) {
    SceneObject& press = game.box({0, 0}, {1, 0.5f}, BodyType::Dynamic, "Press");
    // With gravity off, the motor alone moves the press. It is switched back on at the end to pull
    // the press down.
    press.get<RigidBody>()->setGravityScale(0);
    auto& slider = press.add<SliderJoint>();
    // Turns the axis from +x to straight up, so the travel shows in y while x must stay at 0.
    slider.angle = 90;
    slider.useLimits = true;
    slider.lowerTranslation = 0;
    slider.upperTranslation = 3;
    slider.setMotor({2, 1000});
    game.steps(1);
    game.seconds(1);
    // At 2 units a second, one second and one step give about 2.04.
    EXPECT_NEAR(press.position().y, 2, 0.1f);
    EXPECT_NEAR(press.position().x, 0, 1e-3f);
    EXPECT_NEAR(slider.jointSpeed(), 2, 0.05f);
    // Two more seconds would carry it to about 6 without the limit at 3.
    game.seconds(2);
    EXPECT_NEAR(slider.jointTranslation(), 3, 0.05f);
    slider.setUseMotor(false);
    press.get<RigidBody>()->setGravityScale(1);
    game.seconds(2);
    EXPECT_NEAR(slider.jointTranslation(), 0, 0.05f) << "falls back to its lower limit";
}

TEST_F(Joints, DistanceJointsHoldTheirLengthOrActAsARope) {
    SceneObject& hook = game.box({0, 5}, {0.2f, 0.2f}, BodyType::Static, "Hook");
    SceneObject& weight = game.ball({2, 5}, 0.2f);
    auto& rope = weight.add<DistanceJoint>();
    // No distance is set, so the joint has to measure it from the bodies: (0, 5) to (2, 5) is 2.
    rope.setConnectedBody(hook.get<RigidBody>());
    game.steps(1);
    EXPECT_NEAR(rope.distance, 2, 1e-4f) << "taken from where they are";
    game.seconds(1);
    EXPECT_NEAR(rope.currentDistance(), 2, 0.02f);
    EXPECT_LT(weight.position().y, 4.5f) << "it swings down on the rope";

    // From here the distance is an upper bound only. A joint that held its length would push the
    // weight out to 3, while this one lets it stay closer until its own weight pulls the rope
    // taut.
    rope.maxDistanceOnly = true;
    rope.setDistance(3);
    weight.get<RigidBody>()->setVelocity({0, 3});
    game.steps(3);
    EXPECT_LT(rope.currentDistance(), 2.95f) << "a rope lets it come closer";
    game.seconds(2);
    EXPECT_NEAR(rope.currentDistance(), 3, 0.03f);
}

TEST_F(Joints, AFixedJointHoldsUntilSwitchedOffAndHoldsAgainWhereItIsThen) {
    SceneObject& wall = game.box({0, 0}, {0.5f, 4}, BodyType::Static, "Wall");
    SceneObject& shelf = game.box({1, 1}, {1.5f, 0.2f}, BodyType::Dynamic, "Shelf");
    auto& pin = shelf.add<FixedJoint>();
    pin.setConnectedBody(wall.get<RigidBody>());
    game.seconds(1);
    EXPECT_NEAR(shelf.position().y, 1, 0.01f);
    EXPECT_TRUE(pin.isActive());

    pin.setEnabled(false);
    EXPECT_FALSE(pin.isActive());
    game.seconds(0.3f);
    // Height after 0.3 s of falling. Enabling the joint again must hold the shelf here and not
    // pull it back to 1.
    float y = shelf.position().y;
    EXPECT_LT(y, 0.8f);
    pin.setEnabled(true);
    game.seconds(1);
    EXPECT_NEAR(shelf.position().y, y, 0.02f);

    // Destroys the joint component alone; the shelf itself remains and falls again.
    game.scene().destroy(pin);
    game.seconds(0.3f);
    EXPECT_LT(shelf.position().y, y - 0.2f);
}

TEST_F(Joints, WhenTheConnectedBodyIsDestroyedTheJointGoesOffUntilReconnected) {
    SceneObject& anchor = game.box({0, 5}, {0.2f, 0.2f}, BodyType::Static, "Anchor");
    SceneObject& hanging = game.box({0, 4}, {0.5f, 0.5f}, BodyType::Dynamic, "Hanging");
    auto& hold = hanging.add<FixedJoint>();
    hold.setConnectedBody(anchor.get<RigidBody>());
    game.seconds(0.5f);
    EXPECT_NEAR(hanging.position().y, 4, 0.01f);

    // Takes away the body on the far side. The joint must switch itself off and read null from
    // then on, leaving the hanging box free to fall.
    game.scene().destroy(anchor);
    game.frames(1);
    EXPECT_FALSE(hold.isActive());
    EXPECT_EQ(hold.connectedBody.get(), nullptr);
    game.seconds(0.5f);
    EXPECT_LT(hanging.position().y, 3.5f) << "not pinned to the world in its place";

    SceneObject& other = game.box({3, 5}, {0.2f, 0.2f}, BodyType::Static, "Other");
    // The new body is far from where the old one was, so the joint has to hold the box at whatever
    // offset it has now. The height is read after the step that makes the joint.
    hold.setConnectedBody(other.get<RigidBody>());
    game.steps(1);
    EXPECT_TRUE(hold.isActive());
    float y = hanging.position().y;
    game.seconds(0.5f);
    EXPECT_NEAR(hanging.position().y, y, 0.05f);
}

TEST_F(Joints, ABoneThatLosesItsBodyDropsItsJointsWithoutDangling) {
    SceneObject& upper = game.box({0, 5}, {0.2f, 1}, BodyType::Static, "Upper");
    SceneObject& lower = game.box({0, 4}, {0.2f, 1}, BodyType::Dynamic, "Lower");
    auto& elbow = lower.add<HingeJoint>();
    elbow.anchor = {0, 0.5f};
    elbow.setConnectedBody(upper.get<RigidBody>());
    game.steps(1);
    EXPECT_EQ(game.world.counts().joints, 1);
    // Removes just the body component, so the hinge is left on an object that has nothing for it
    // to hold.
    game.scene().destroy(*lower.get<RigidBody>());
    game.frames(1);
    EXPECT_FALSE(elbow.isActive());
    EXPECT_EQ(game.world.counts().joints, 0);
    // Switching the hinge off and on invites it to be made again without a body. There is nothing
    // to compare afterwards; the test passes by running through the frames.
    elbow.setEnabled(false);
    elbow.setEnabled(true);
    game.frames(3);
}

TEST_F(Joints, AJointToABodyThatIsNotActiveYetIsMadeOnceItIs) {
    SceneObject& rope = game.scene().createObject("Rope");
    SceneObject& first = game.box({0, 5}, {0.2f, 0.2f}, BodyType::Static, "First");
    first.setParent(&rope);
    SceneObject& later = game.scene().createObject("Later");
    // Made inactive before its body is added, so the joint is connected to a body that is not yet
    // in use.
    later.setActive(false);
    later.setPosition({0, 4, 0});
    later.add<RigidBody>();
    later.add<BoxCollider>().setSize({0.3f, 0.3f});
    auto& link = first.add<DistanceJoint>();
    link.setConnectedBody(later.get<RigidBody>());
    game.steps(2);
    EXPECT_FALSE(link.isActive());
    // Activating the object must be enough: nothing touches the joint again, and the next step has
    // to make it. The rope is then 1 long and straight, so the box stays at 4.
    later.setActive(true);
    game.steps(1);
    EXPECT_TRUE(link.isActive());
    game.seconds(1);
    EXPECT_NEAR(later.position().y, 4, 0.05f) << "held on its rope";
}

TEST_F(Joints, AJointWithoutABodyOnItsObjectIsReportedNotCrashed) {
    std::vector<std::string> lines;
    game.engine.log().setSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    SceneObject& loose = game.scene().createObject("Loose");
    auto& joint = loose.add<HingeJoint>();
    game.steps(3);
    EXPECT_FALSE(joint.isActive());
    // Three steps but a single line: the missing body is reported once, not again on each step.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("HingeJoint on Loose needs a RigidBody"), std::string::npos);
}

} // namespace
