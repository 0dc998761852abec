/*
 * Builds small vehicles and track pieces in code, steps the physics and checks the speeds, motors
 * and switches that result. Helpers assemble a self-driving vehicle or a tagged trigger area,
 * while the Controlled fixture prepares a one-wheeled cart for scripted input. Parts are
 * configured before the first step, because that step sets the components up and may already drive
 * them. Tests with several vehicles in one world place them far apart, so that they do not touch.
 */
#include <gtest/gtest.h>

#include "game/camera/Camera2DFollow.h"
#include "game/hazards/ShownWhileSolid.h"
#include "game/vehicles/CarControl.h"
#include "game/vehicles/Nitro.h"
#include "game/vehicles/Pedal.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/Rampa.h"
#include "game/vehicles/carControllerAi.h"
#include "tests/support/VehicleGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// A self-driving vehicle at `at` (wheel bottoms 1.1 below it): a body and two wheels on wheel joints.
carControllerAi& aiVehicle(VehicleGame& g, Vec2 at, bool front, bool back, float bodyMass = 4) {
    // The body and the wheels are siblings under a common root, held together by the joints alone.
    // The root has no body of its own, so a vehicle's progress must be read from the object that
    // carries the returned component.
    auto& root = g.scene().createObject("Robot");
    root.setPosition({at, 0});
    auto& body = g.scene().createObject("Body", &root);
    auto& rb = body.add<RigidBody>();
    rb.setMass(bodyMass);
    body.add<BoxCollider>().setSize({3, 0.7f});
    auto& ai = body.add<carControllerAi>();
    ai.speedF = 30;
    ai.torqueF = 300;
    ai.stepSpeed = 1;
    ai.TractionFront = front;
    ai.TractionBack = back;
    // The wheel at positive x is the front one, although this vehicle drives towards negative x.
    for (float x : {1.1f, -1.1f}) {
        auto& wheel = g.scene().createObject(x > 0 ? "FrontWheel" : "BackWheel", &root);
        wheel.setLocalPosition({x, -0.6f, 0});
        wheel.add<RigidBody>().setMass(1);
        wheel.add<CircleCollider>().setRadius(0.5f);
        auto& joint = wheel.add<WheelJoint>();
        joint.connectedBody = &rb;
        joint.suspensionFrequency = 4;
        (x > 0 ? ai.frontwheel : ai.backwheel) = &joint;
    }
    return ai;
}

// The tag serves as the object's name too. A vehicle may already stand inside the area when it is
// made; the following steps still report the contact.
SceneObject& area(VehicleGame& g, const char* tag, Vec2 at, Vec2 size) {
    auto& o = g.scene().createObject(tag);
    o.tag = tag;
    o.setPosition({at, 0});
    auto& box = o.add<BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    return o;
}

TEST(SelfDriving, RampsOncePerDrivenWheelTowardsMinusXAndKeepsItsMotorsAtTheLimit) {
    VehicleGame g;
    carControllerAi& both = aiVehicle(g, {-60, 0}, true, true);
    carControllerAi& front = aiVehicle(g, {60, 0}, true, false);
    g.steps(2); // the first frame sets up and drives
    // Each driven wheel adds a step of 1 to the shared speed: two wheels over two frames give 4.
    EXPECT_EQ(both.curSpeed, 4);
    // A motor adds up the shared speed as it stands at its own turn. The front one sees 1 and then
    // 3, the back one 2 and then 4, which gives 4 and 6.
    EXPECT_EQ(both.motorFront.speed, 1 + 3) << "motor speeds grow positive";
    EXPECT_EQ(both.motorBack.speed, 2 + 4);
    // With one driven wheel the shared speed grows half as fast, and the idle back motor stays at
    // 0.
    EXPECT_EQ(front.curSpeed, 2);
    EXPECT_EQ(front.motorBack.speed, 0);
    EXPECT_EQ(front.motorFront.maxTorque, 300);

    // Two steps a frame reach the limit of 30 after 15 frames, so 40 more are ample. From then on
    // the motors must hold their speed and not go on adding to it.
    g.steps(40);
    EXPECT_EQ(both.curSpeed, 30);
    float settled = both.motorFront.speed;
    g.seconds(2);
    EXPECT_EQ(both.motorFront.speed, settled);
    EXPECT_LT(both.object().position().x, -62) << "it drives the other way to the player";
}

TEST(SelfDriving, NitroPushesWithAPlainForceAndTheFinishStopsTheCamera) {
    VehicleGame g;
    auto& camera = g.scene().createObject("Camera").add<Camera2DFollow>();
    // Each strip is 20 wide and centred on a vehicle's starting point, so both vehicles are pushed
    // from the start and stay on their strips for a while.
    area(g, "Nitro", {-60, 0}, {20, 6}).add<Nitro>().speed = 30;
    area(g, "Nitro", {60, 0}, {20, 6}).add<Nitro>().speed = 30;
    // Motors never on: only the strip moves them.
    carControllerAi& light = aiVehicle(g, {-60, 0}, true, true, 4);
    carControllerAi& heavy = aiVehicle(g, {60, 0}, true, true, 12);
    // A speed limit of 0 keeps the motors from ramping up. It must be set before the first step,
    // which would already drive.
    light.speedF = heavy.speedF = 0;
    g.steps(1);
    g.seconds(1);
    float lightMoved = light.object().position().x + 60;
    float heavyMoved = heavy.object().position().x - 60;
    EXPECT_GT(heavyMoved, 0.1f);
    // With a push scaled by mass the heavy one would gain as much or more.
    EXPECT_GT(lightMoved, 1.4f * heavyMoved);

    EXPECT_TRUE(camera.enabled());
    // The finish is laid over the light vehicle where it now stands, so it need not drive there.
    area(g, "Finish", light.object().position().xy(), {4, 4});
    g.steps(2);
    EXPECT_FALSE(camera.enabled());
    EXPECT_EQ(g.manager->finish, false) << "nothing is banked";
}

struct Controlled : ::testing::Test {
    VehicleGame g;
    PlayerController* drive = nullptr;
    WheelJoint* wheel = nullptr;

    void SetUp() override {
        auto& root = g.scene().createObject("Cart");
        root.setPosition({-40, 0, 0});
        auto& body = g.scene().createObject("Body", &root);
        auto& rb = body.add<RigidBody>();
        body.add<BoxCollider>().setSize({2, 0.5f});
        auto& w = g.scene().createObject("Wheel", &root);
        w.setLocalPosition({0, -0.6f, 0});
        w.add<RigidBody>();
        w.add<CircleCollider>().setRadius(0.5f);
        wheel = &w.add<WheelJoint>();
        wheel->connectedBody = &rb;
        // The torque of 77 is set before set-up and differs from zero, so later checks can tell
        // that the controller changes the speed and leaves the torque alone.
        wheel->motor = {0, 77};
        drive = &root.add<PlayerController>();
        drive->maxSpeed = 30;
        drive->_wheels = {&w};
        g.steps(1);
    }
};

TEST_F(Controlled, GasAndBrakeMoveOneSharedSpeedThatDecaysAboveZero) {
    EXPECT_EQ(drive->currentSpeed, 0);
    // A pedal moves the speed by 15, and a frame that begins above zero also takes off 10. Gas at
    // 15 gives 15 + 15 - 10 = 20, and brake at 20 gives 20 - 15 - 10 = -5. At 40 gas adds nothing,
    // leaving 30, and at -15 the brake adds nothing. Below zero there is no decay, so -15 and -5
    // stay.
    struct Row {
        const char* held; // "Jump", "Brake", "right" (the axis) or "" for nothing
        float speed;      // after the frame
    } rows[] = {
        {"Jump", 15}, {"Jump", 20}, {"Jump", 25}, {"Jump", 30},   {"Jump", 35},   {"right", 40},
        {"Jump", 30}, {"", 20},     {"", 10},     {"", 0},        {"", 0},        {"Jump", 15},
        {"Jump", 20}, {"", 10},     {"", 0},      {"Brake", -15}, {"Brake", -15}, {"", -15},
        {"Jump", 0},  {"Jump", 15}, {"Jump", 20}, {"Brake", -5},  {"", -5},
    };
    for (const Row& row : rows) {
        std::string held = row.held;
        // The rows share one cart and each starts from the speed the row before left. Input is
        // cleared first, so a key from an earlier row does not stay held.
        g.script.releaseAll();
        g.script.setHorizontal(held == "right" ? 1 : 0);
        if (held == "Jump" || held == "Brake") g.script.hold(held);
        g.steps(1);
        EXPECT_EQ(drive->currentSpeed, row.speed) << "after " << (held.empty() ? "nothing" : held);
        EXPECT_EQ(wheel->motor.speed, row.speed);
        EXPECT_EQ(wheel->motor.maxTorque, 77) << "the template's torque is kept";
    }

    drive->_wheels.clear();
    g.script.releaseAll();
    g.script.hold("Jump");
    g.steps(2);
    // The motor still has the -5 of the last row, although gas is held.
    EXPECT_EQ(wheel->motor.speed, -5) << "without wheels nothing is driven";

    // Starting the scene again destroys the cart that SetUp built, so drive and wheel must not be
    // used after this.
    g.script.pressEscape();
    g.steps(2);
    EXPECT_EQ(g.scene().findFirst<PlayerController>(), nullptr) << "Escape starts the scene again";
}

TEST(PedalTest, TurnsByItsRateOrByItsBodysSpeedEachFrame) {
    VehicleGame g;
    // Without _walk a pedal turns by _speed, and demo adds a second turn: 3 + 3 = 6. With _walk
    // the rate comes from the body's speed and turns the other way, so a body at 2 turns by -4 and
    // one at 3 by -6.
    struct Row {
        float speed;
        bool demo, walk;
        float bodySpeed;
        float turnPerFrame;
    } rows[] = {
        {3, false, false, 0, 3}, {3, true, false, 0, 6},     {3, false, true, 2, -4},
        {3, false, true, 3, -6}, {3, true, true, 1, -1 - 1}, // the extra turn uses the rate the last frame
                                                             // left
    };
    std::vector<SceneObject*> pedals;
    for (const Row& row : rows) {
        auto& o = g.scene().createObject("Pedal");
        // The pedals hang 10 units apart at height 30 and without gravity, so they neither meet
        // nor land.
        o.setPosition({-80 + 10.0f * static_cast<float>(pedals.size()), 30, 0});
        o.add<RigidBody>().setGravityScale(0);
        auto& p = o.add<Pedal>();
        p._speed = row.speed;
        p.demo = row.demo;
        p._walk = row.walk;
        pedals.push_back(&o);
    }
    g.steps(1);
    for (std::size_t i = 0; i < pedals.size(); ++i)
        pedals[i]->get<RigidBody>()->setVelocity({rows[i].bodySpeed, 0});
    // This step lets the pedals take up the new velocities. The last row needs it, since its extra
    // turn uses the rate of the frame before; measured now, it would still reflect the old _speed.
    g.steps(1);
    std::vector<float> before;
    for (auto* p : pedals)
        before.push_back(p->localRotation());
    g.steps(1);
    for (std::size_t i = 0; i < pedals.size(); ++i)
        EXPECT_NEAR(pedals[i]->localRotation() - before[i], rows[i].turnPerFrame, 0.01f) << i;
}

TEST(RampaTest, SwapsItsShapeOnceWhenThePlayersVehicleEntersAndForNothingElse) {
    VehicleGame g;
    auto& ramp = g.scene().createObject("Ramp");
    ramp.setPosition({-100, 20, 0});
    auto& first = ramp.add<PolygonCollider>();
    first.setPaths({{{-4, -1}, {4, -1}, {4, 0}, {-4, 0}}});
    auto& second = ramp.add<PolygonCollider>();
    second.setPaths({{{-4, -3}, {4, -3}, {4, -2}, {-4, -2}}});
    auto& trigger = ramp.add<BoxCollider>();
    trigger.setSize({2, 2});
    // The area covers y from 21 to 23 in the world, so a visitor placed at 22 lies inside it and
    // clear of both ramp shapes.
    trigger.setOffset({0, 2});
    trigger.setTrigger(true);
    ramp.add<Rampa>()._rampa = {&first, &second};
    // The second shape's drawing shows only while its collider is on.
    auto& look = g.scene().createObject("BrokenLook", &ramp);
    auto& lookSprite = look.add<Sprite>();
    look.add<ShownWhileSolid>().collider = &second;
    g.steps(1);
    EXPECT_TRUE(first.enabled());
    EXPECT_FALSE(second.enabled());
    // The second step lets the drawing catch up with the collider that set-up has just switched
    // off.
    g.steps(1);
    EXPECT_FALSE(lookSprite.enabled());

    // The visitor is created inside the area and has no gravity, so it stays there while two steps
    // report its entry. It is returned so that the caller can remove it.
    auto enter = [&](int layer) {
        SceneObject& b = g.box({-100, 22}, {0.5f, 0.5f}, BodyType::Dynamic, "Visitor");
        b.layer = layer;
        b.get<RigidBody>()->setGravityScale(0);
        g.steps(2);
        return &b;
    };
    // Each visitor is destroyed before the next one arrives, so no two of them share the area.
    for (int layer : {0, 11, 14})
        g.scene().destroy(*enter(layer));
    EXPECT_TRUE(first.enabled()) << "only the player's vehicle changes it";
    EXPECT_FALSE(second.enabled());

    SceneObject* vehicle = enter(9);
    EXPECT_FALSE(first.enabled());
    EXPECT_TRUE(second.enabled());
    EXPECT_TRUE(lookSprite.enabled());
    g.scene().destroy(*vehicle);
    // The step completes the removal, so that the second vehicle's entry counts as a new visit. A
    // ramp that toggled would now return to its first shape.
    g.steps(1);
    enter(9);
    EXPECT_FALSE(first.enabled()) << "a second visit changes nothing";
    EXPECT_TRUE(second.enabled());
}

TEST(CarControlTest, TheAxisDrivesTheHingeMotorsAndTiltsAndFire1KicksTowardsUpright) {
    VehicleGame g;
    auto& root = g.scene().createObject("Car");
    root.setPosition({-150, 30, 0});
    auto& body = g.scene().createObject("Body", &root);
    auto& rb = body.add<RigidBody>();
    // Without gravity the car hovers, so any tilt comes from its own controls and not from the
    // ground.
    rb.setGravityScale(0);
    body.add<BoxCollider>().setSize({3, 1});
    auto& car = body.add<CarControl>();
    std::vector<HingeJoint*> hinges;
    for (float x : {1.2f, -1.2f}) {
        auto& wheel = g.scene().createObject("Wheel", &root);
        wheel.setLocalPosition({x, -0.8f, 0});
        wheel.add<RigidBody>().setGravityScale(0);
        wheel.add<CircleCollider>().setRadius(0.4f);
        auto& hinge = wheel.add<HingeJoint>();
        hinge.connectedBody = &rb;
        hinges.push_back(&hinge);
        (x > 0 ? car.RightWheel : car.LeftWheel) = &wheel;
    }
    // A second car without wheels, to see the kick alone.
    auto& bare = g.scene().createObject("Bare");
    bare.setPosition({-150, 60, 0});
    auto& kicked = bare.add<RigidBody>();
    kicked.setGravityScale(0);
    bare.add<BoxCollider>().setSize({3, 1});
    bare.add<CarControl>();
    g.steps(1);
    EXPECT_NEAR(rb.centerOfMass().y, -1, 1e-4f) << "the centre of mass sits a unit low";

    g.script.setHorizontal(0.6f);
    g.steps(1);
    // Both wheels get the same motor settings, whichever side they are on.
    for (HingeJoint* h : hinges) {
        EXPECT_TRUE(h->useMotor);
        EXPECT_EQ(h->motor.speed, -4000);
        EXPECT_EQ(h->motor.maxTorque, 30);
    }
    EXPECT_LT(rb.angularVelocity(), 0) << "driving right tilts it clockwise";

    // With the axis back at zero the motors are switched off and their torque cleared, so the
    // wheels roll freely.
    g.script.setHorizontal(0);
    g.steps(1);
    for (HingeJoint* h : hinges) {
        EXPECT_FALSE(h->useMotor);
        EXPECT_EQ(h->motor.maxTorque, 0);
    }

    // Within 10 degrees of upright the kick leaves the body alone; past them it spins it back.
    kicked.setAngularVelocity(0);
    kicked.setRotation(8);
    // Fire1 stays held to the end of the test, so each of the following steps kicks again from the
    // angle set just before it.
    g.script.hold("Fire1");
    g.steps(1);
    EXPECT_NEAR(kicked.angularVelocity(), 0, 1);
    // At 100 degrees the way back to upright is clockwise, hence a negative spin; at -30 it is
    // positive. Both kicks end at the same limit, whatever the angle.
    kicked.setRotation(100);
    g.steps(1);
    EXPECT_NEAR(kicked.angularVelocity(), -CarControl::kMaxKickSpin, 1);
    // The previous kick's spin must be removed, or it would carry over into the reading for the
    // opposite side.
    kicked.setAngularVelocity(0);
    kicked.setRotation(-30);
    g.steps(1);
    EXPECT_NEAR(kicked.angularVelocity(), CarControl::kMaxKickSpin, 1);
}

} // namespace
