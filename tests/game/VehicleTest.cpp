/*
 * Drives a simulated vehicle with scripted buttons and checks gas, braking, nitro, air time,
 * respawning, breaking up and the finish. Most tests build a VehicleGame, let it settle, put
 * buttons into its script, advance it by steps or seconds, and then read the car, its rigid body
 * and the manager. Buttons act when the game is next stepped, so the order of hold, release and
 * step calls is part of each test. The manager's play flag separates a vehicle held in place from
 * a running one, and several tests set it directly instead of pressing gas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/Prefs.h"
#include "game/levels/PlayerPose.h"
#include "game/vehicles/Nitro.h"
#include "platform/physics/FixedJoint.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/VehicleGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// Every other tuning value keeps its default, so cases built with this differ only in which wheels
// are driven.
VehicleTuning traction(bool front, bool back) {
    VehicleTuning t;
    t.front = front;
    t.back = back;
    return t;
}

// Lifts the whole vehicle by `height` and lets it fall back onto the ground.
void drop(VehicleGame& g, float height) {
    // Only the position changes, so a vehicle at rest starts its fall without speed and its air
    // time follows from the height alone.
    Vec3 at = g.vehicle().position();
    g.vehicle().setPosition({at.x, at.y + height, 0});
}

TEST(Vehicle, GasRampsOncePerDrivenWheelAndTheMotorsKeepTheirSpeedBetweenPresses) {
    {
        VehicleGame g(traction(true, false));
        g.seconds(1);
        g.script.hold("Jump");
        // With one driven wheel each step adds 1 to curSpeed and then takes the new value off the
        // motor's speed: 0 - 1 = -1 after the first step, -1 - 2 = -3 after the second.
        g.steps(2);
        EXPECT_EQ(g.car().curSpeed, 2);
        EXPECT_EQ(g.car().motorFront.speed, -(1 + 2));
        EXPECT_EQ(g.car().motorBack.speed, 0) << "the rear wheel is not driven";
        EXPECT_EQ(g.car().motorFront.maxTorque, 400);
    }
    VehicleGame g(traction(true, true));
    g.seconds(1);
    g.script.hold("Jump");
    // Both wheels raise the same curSpeed, front first. Step one gives the front 1 and the rear 2;
    // step two gives them 3 and 4. The motors therefore end at -4 and -6.
    g.steps(2);
    EXPECT_EQ(g.car().curSpeed, 4);
    // The rear wheel sees the value the front has already raised.
    EXPECT_EQ(g.car().motorFront.speed, -(1 + 3));
    EXPECT_EQ(g.car().motorBack.speed, -(2 + 4));
    EXPECT_TRUE(g.manager->play);

    g.script.release("Jump");
    g.steps(1);
    EXPECT_EQ(g.car().curSpeed, 0);
    EXPECT_FALSE(g.car().frontwheel->useMotor);
    EXPECT_EQ(g.car().motorFront.speed, -4) << "releasing keeps the motor settings";
    g.script.hold("Jump");
    g.steps(1);
    EXPECT_EQ(g.car().curSpeed, 2);
    EXPECT_EQ(g.car().motorFront.speed, -4 - 1) << "the ramp starts again from the motor's last speed";
    EXPECT_TRUE(g.car().frontwheel->useMotor);

    // The ramp stops at speedF; the motors keep their last settings while gas stays held.
    g.steps(40);
    EXPECT_EQ(g.car().curSpeed, 60);
    float settled = g.car().motorFront.speed;
    g.steps(10);
    EXPECT_EQ(g.car().motorFront.speed, settled);
    EXPECT_GT(g.body().position().x, 1) << "gas drives towards +x";
}

TEST(Vehicle, TheVehicleIsHeldUntilTheFirstGasOrBrakeAndBrakingReverses) {
    VehicleGame g;
    g.seconds(0.5f);
    // A free vehicle would roll metres away at this speed, so staying within 0.01 m shows that it
    // is actively held and not merely standing still.
    g.rigidBody().setVelocity({6, 0});
    g.seconds(1);
    EXPECT_NEAR(g.body().position().x, 0, 0.01f) << "held in place before the start";
    EXPECT_FALSE(g.manager->play);
    EXPECT_FALSE(g.car().frontwheel->useMotor);

    g.script.hold("Brake");
    g.steps(1);
    EXPECT_TRUE(g.manager->play);
    // Brake sets the full motor speed in its first step, with the opposite sign to gas, and leaves
    // the ramp counter at 0.
    EXPECT_EQ(g.car().motorFront.speed, 400);
    EXPECT_EQ(g.car().motorBack.maxTorque, 400);
    EXPECT_EQ(g.car().curSpeed, 0);
    g.seconds(1);
    EXPECT_LT(g.body().position().x, -1) << "the brake's motor speed turns the wheels backwards";
}

TEST(Vehicle, NitroBurstsOncePerPressAndTheActionButtonWithoutNitroChangesNothing) {
    VehicleTuning tuning;
    tuning.nitro = true;
    VehicleGame g(tuning);
    g.seconds(0.5f);
    // Starting the run through the flag instead of gas keeps curSpeed at 0 until nitro is pressed,
    // so the ramp below is nitro's alone.
    g.manager->play = true;
    g.steps(5);
    float before = g.rigidBody().velocity().x;
    g.script.hold("Boom");
    g.steps(1);
    EXPECT_EQ(g.car().curSpeed, 1000) << "nitro ramps by 500 per wheel";
    // The expected gain is 1000 * 0.02 / 6, about 3.3 m/s; the bound of 2.5 leaves room for losses
    // at the wheels.
    g.steps(1);
    // 1000 N for one 0.02 s step on about 6 kg of vehicle, in the step after the press.
    EXPECT_GT(g.rigidBody().velocity().x - before, 2.5f);
    float afterBurst = g.rigidBody().velocity().x;
    g.steps(1);
    EXPECT_LT(g.rigidBody().velocity().x - afterBurst, 1.0f) << "holding does not burst again";
    // The limit is checked for each wheel, not once a step. With speedF at 60 it is 1060: the
    // first step reaches 1000, the front wheel then adds 500 to make 1500, and the rear wheel
    // finds the limit passed. A check once a step would give 2000.
    g.steps(3);
    EXPECT_EQ(g.car().curSpeed, 1500) << "the ramp stops once it has passed speedF + 1000";

    VehicleGame plain;
    plain.seconds(0.5f);
    plain.script.hold("Jump");
    plain.steps(5);
    float motor = plain.car().motorFront.speed;
    // Both changes are made before the next step, so no step sees the vehicle without a button.
    // Such a step would reset curSpeed to 0 and switch the motors off, hiding what the action
    // button does.
    plain.script.release("Jump");
    plain.script.hold("Boom");
    plain.steps(5);
    EXPECT_EQ(plain.car().curSpeed, 10);
    EXPECT_TRUE(plain.car().frontwheel->useMotor) << "the motors keep running";
    EXPECT_EQ(plain.car().motorFront.speed, motor);
}

TEST(Vehicle, ANitroStripPushesTowardsPlusXWhateverTheHeading) {
    // Runs the same backward roll with and without the strip, so rolling losses appear in both
    // results and the difference is the strip's push.
    auto run = [](bool strip) {
        VehicleGame g;
        if (strip) {
            auto& area = g.scene().createObject("Strip");
            area.tag = "Nitro";
            area.setPosition({0, 0, 0});
            auto& box = area.add<BoxCollider>();
            box.setTrigger(true);
            // The strip reaches 40 m to either side of the start, so a vehicle rolling at 4 m/s
            // stays inside it for the whole second.
            box.setSize({80, 6});
            area.add<Nitro>().speed = 8;
        }
        g.seconds(0.5f);
        g.manager->play = true;
        g.steps(1);
        g.rigidBody().setVelocity({-4, 0}); // rolling backwards
        g.seconds(1);
        return g.rigidBody().velocity().x;
    };
    float without = run(false), with = run(true);
    EXPECT_LT(without, -2);
    EXPECT_GT(with - without, 3) << "about 8 m/s² on the body's mass";
}

TEST(Vehicle, OnlyTheAirTimePastHalfASecondCountsAndNothingBeforeTheWheelsHaveLanded) {
    struct Case {
        float airSeconds;
        float counted;
    } cases[] = {{0.4f, 0}, {1.5f, 1.0f}};
    for (auto c : cases) {
        VehicleGame g;
        g.seconds(1);
        // Air time counts only once the wheels have been on the ground, so without this
        // precondition a result of 0 would prove nothing.
        ASSERT_TRUE(g.car().touchGround);
        g.manager->play = true;
        // The height comes from the fall formula g * t² / 2: 0.4 s needs about 0.78 m and 1.5 s
        // about 11 m. Of the longer fall, 1.5 - 0.5 = 1 s should count. The extra second run below
        // covers the landing.
        drop(g, 0.5f * 9.81f * c.airSeconds * c.airSeconds);
        g.seconds(c.airSeconds + 1);
        EXPECT_NEAR(g.manager->flyTime, c.counted, 0.06f) << c.airSeconds << " s in the air";
    }

    // A vehicle spawned high above the ground, with gas from the first frame: the drop counts nothing.
    VehicleGame high({}, -15);
    // Gas starts the run while the vehicle is still falling. A 15 m fall takes about 1.75 s, well
    // past the half second that goes uncounted, so only the missing first landing explains a total
    // of 0.
    high.script.hold("Jump");
    high.seconds(0.5f);
    EXPECT_TRUE(high.car().isFly);
    EXPECT_FALSE(high.car().touchGround);
    high.seconds(2);
    EXPECT_EQ(high.manager->flyTime, 0);
    EXPECT_TRUE(high.car().touchGround);
}

TEST(Vehicle, TheTurnButtonRespawnsUprightAboveTheBodyButNotInTheAir) {
    VehicleGame g;
    g.seconds(0.5f);
    g.manager->play = true;
    g.manager->scoreUdary = 3;
    // The address identifies the vehicle: a respawn creates a new object, so an unchanged address
    // means the button was ignored.
    SceneObject* first = &g.vehicle();
    drop(g, 10);
    g.steps(5);
    ASSERT_TRUE(g.car().isFly);
    g.script.tap("Turn");
    g.steps(2);
    EXPECT_EQ(&g.vehicle(), first) << "ignored in the air";

    // On its back: turned over where it stands.
    VehicleGame g2;
    g2.seconds(0.5f);
    g2.manager->play = true;
    g2.manager->scoreUdary = 3;
    first = &g2.vehicle();
    g2.vehicle().setRotation(180);
    // Two seconds let the overturned vehicle come to rest, so that it counts as grounded and its
    // position is steady enough to compare with the respawn point.
    g2.seconds(2);
    ASSERT_FALSE(g2.car().isFly);
    Vec3 lying = g2.body().position();
    g2.script.tap("Turn");
    g2.steps(1);
    ASSERT_NE(&g2.vehicle(), first);
    // The new vehicle takes its place from the old body, 5 units higher, and not from the old
    // vehicle's root object.
    EXPECT_NEAR(g2.vehicle().position().x, lying.x, 1e-3f);
    EXPECT_NEAR(g2.vehicle().position().y, lying.y + 5, 1e-3f);
    EXPECT_EQ(g2.vehicle().rotation(), 0);
    EXPECT_FALSE(g2.car().touchGround);
    // The replaced vehicle leaves the scene a step later, so the count is taken only now. The
    // manager is not part of the vehicle, so the run and its score carry over.
    g2.steps(1);
    EXPECT_EQ(g2.count("Vehicle"), 1) << "the old vehicle is gone";
    EXPECT_TRUE(g2.manager->play);
    EXPECT_EQ(g2.manager->scoreUdary, 3);
}

// A post is solid but not ground: a vehicle lying on it is off the ground by the wheels' sensors, yet
// the turn button must still get it back on its wheels, and lying there earns no air time (a vehicle
// perched on a heap of figures would otherwise score as if it flew). Brushing something in full
// flight is not resting.
TEST(Vehicle, TheTurnButtonWorksOnAnythingSolidTheVehicleRestsOnButNotInFlight) {
    struct Case {
        const char* what;
        BodyType post;
        Vec2 kick; // the vehicle's velocity as the button is pressed
        bool turns;
    } cases[] = {{"upside down on a post", BodyType::Static, {0, 0}, true},
                 {"on a loose box", BodyType::Dynamic, {0, 0}, true},
                 {"brushing a post at speed", BodyType::Static, {0, 12}, false}};
    for (auto c : cases) {
        VehicleGame g;
        g.seconds(0.5f);
        g.manager->play = true;
        SceneObject& post = g.box({30, 4}, {4, 1}, c.post, "Post");
        post.tag = "Concrete"; // never breaks the vehicle
        if (c.post == BodyType::Dynamic) post.get<RigidBody>()->setMass(50);
        // The post's top is at 4 + 0.5 = 4.5 and it spans x from 28 to 32, so the overturned
        // vehicle drops onto it from just above.
        g.vehicle().setPosition({29, 6, 0});
        g.vehicle().setRotation(180);
        g.seconds(2);
        ASSERT_TRUE(g.car().isFly) << c.what << ": off the ground layer it counts as airborne";
        // The drop onto the post may itself have earned air time, so the test compares two
        // readings a second apart instead of expecting 0.
        float landed = g.manager->flyTime;
        g.seconds(1);
        EXPECT_EQ(g.manager->flyTime, landed) << c.what << ": lying there is not flying";

        SceneObject* first = &g.vehicle();
        Vec3 lying = g.body().position();
        // The velocity is set in the same step as the button, while the vehicle still lies on the
        // post. In the last case only its speed of 12 tells a brush from resting.
        g.rigidBody().setVelocity(c.kick);
        g.script.tap("Turn");
        g.steps(1);
        EXPECT_EQ(&g.vehicle() != first, c.turns) << c.what;
        if (c.turns) {
            EXPECT_NEAR(g.vehicle().position().y, lying.y + 5, 1e-3f) << c.what;
        }
    }
}

// The pose buttons re-create the vehicle where it stands, before the frame's physics steps: the
// fresh tractor and its rider must not crash into the one they replace.
TEST(Vehicle, PoseChangesBeforeTheStartLeaveTheFreshTractorWhole) {
    ShippedScene game;
    ASSERT_TRUE(game.engine.loadSceneNow(2)) << game.problemText();
    game.seconds(1);
    auto* manager = game.scene().findFirst<IGameManager>();
    ASSERT_NE(manager, nullptr);
    int changes = 0;
    // The hook runs in the input stage of each frame. Spacing the changes 20 frames apart gives
    // each new tractor time to collide with leftovers of the previous one before it is replaced
    // too.
    game.loop.stages().readInput = [&] {
        if (changes < 3 && game.engine.time().frameCount % 20 == 0) {
            manager->NextPose();
            ++changes;
        }
    };
    game.seconds(2);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(manager->scoreUdary, 0);
    auto* transport = game.scene().findFirst<TransportManager>();
    // The parts are looked up after the last change, because each change replaces curCar and
    // everything below it.
    auto parts = transport->curCar->componentsInChildren<Chassis>();
    ASSERT_GE(parts.size(), 3u) << "the tractor's body and wheels at least";
    for (auto* part : parts)
        EXPECT_FALSE(part->_detach) << part->object().name;
    EXPECT_EQ(transport->curCar->get<PlayerPose>()->curPose, 0) << "three steps through three poses";
}

// A hard contact, as the physics reports it, with this part moving at `strength / mass` along the
// contact normal.
Collision contactWith(VehicleGame& g, SceneObject& other, float strength) {
    // Speed times mass equals `strength`, so the cases state the force of a hit independently of
    // the vehicle's weight. This changes the real body's velocity, not just the returned record.
    g.rigidBody().setVelocity({0, strength / g.rigidBody().getMass()});
    Collision c;
    c.collider = g.body().get<Collider>();
    c.otherCollider = other.get<Collider>();
    c.otherObject = &other;
    c.contacts = {{{0, 0}, {0, 1}}};
    return c;
}

TEST(Vehicle, AHardContactWithAnythingButGroundBreaksTheWholeVehicleOnce) {
    struct Case {
        const char* tag;
        float strength;
        bool breaks;
    } cases[] = {{"Untagged", 1.01f, true},
                 {"Enemy", 1.01f, true},
                 {"Untagged", 1.0f, false},
                 {"Concrete", 80, false}};
    for (auto c : cases) {
        VehicleGame g;
        g.seconds(0.5f);
        auto rider = RagdollGame::figureTree({0, 0.5f}, "Rider");
        // The hanging flag and the seat joint are set before the figure enters the scene, so it
        // starts out attached to the vehicle's body.
        rider->get<Enemy>()->hang = true;
        auto& seat = rider->find("spine1")->add<FixedJoint>();
        seat.connectedBody = &g.rigidBody();
        Enemy& enemy = *g.add(std::move(rider)).get<Enemy>();
        enemy.object().setParent(&g.vehicle());
        g.steps(1);
        SceneObject& prop = g.box({6, 0}, {1, 1}, BodyType::Static, "Prop");
        prop.tag = c.tag;
        g.steps(1);

        // The contact is handed straight to the handler. The prop stands 6 units away, so the
        // physics reports no contact of its own that could blur the strength being tested.
        g.car().get<Chassis>()->onCollisionBegin(contactWith(g, prop, c.strength));
        int detached = 0;
        for (auto* part : g.vehicle().componentsInChildren<Chassis>())
            detached += part->_detach;
        // A hit on the body detaches all three parts, the body and both wheels, and each adds one
        // puff of smoke.
        EXPECT_EQ(detached, c.breaks ? 3 : 0) << c.tag << " " << c.strength;
        EXPECT_EQ(g.count("Smoke"), c.breaks ? 3 : 0);
        EXPECT_EQ(enemy.hang, !c.breaks) << "the rider is thrown off";
        EXPECT_EQ(g.vehicle().find("FrontWheel")->get<WheelJoint>()->enabled(), !c.breaks);
        EXPECT_EQ(g.world.isIgnoringCollision(*g.body().get<Collider>(), *prop.get<Collider>()), c.breaks);
        if (!c.breaks) continue;

        SceneObject& other = g.box({-6, 0}, {1, 1}, BodyType::Static, "Other");
        g.steps(1);
        // The second hit arrives through a wheel and from a new object, so neither the part nor
        // the pair of colliders can be what stops a repeat.
        g.vehicle().find("FrontWheel")->get<Chassis>()->onCollisionBegin(contactWith(g, other, 30));
        EXPECT_EQ(g.count("Smoke"), 3) << "a vehicle breaks up once";
    }
}

TEST(Vehicle, DrivingIntoAPropBreaksItUp) {
    VehicleGame g;
    SceneObject& prop = g.box({9, 0}, {1, 2}, BodyType::Dynamic, "Prop");
    prop.get<RigidBody>()->setMass(3);
    // Unlike the test above, the contact here comes from the physics itself, which shows that
    // ordinary driving is hard enough to pass the limit.
    g.script.hold("Jump");
    g.seconds(4);
    auto parts = g.vehicle().componentsInChildren<Chassis>();
    ASSERT_EQ(parts.size(), 3u) << "the body and two wheels";
    for (auto* part : parts)
        EXPECT_TRUE(part->_detach) << part->object().name;
}

TEST(Vehicle, TheFinishBanksTheRunOnceAndMutesTheEngine) {
    VehicleGame g;
    // The second collider on the body also passes through the finish area. Banking once for each
    // collider would give 100 + 7 + 7 = 114 instead of 107.
    auto& extra = g.body().createChild("Cab");
    extra.add<BoxCollider>().size = {1, 1};
    g.body().add<AudioSource>().clip = "engine";
    g.bank->totalScore = 100;
    auto& finish = g.scene().createObject("Finish");
    finish.tag = "Finish";
    finish.setPosition({8, 0, 0});
    auto& area = finish.add<BoxCollider>();
    area.setTrigger(true);
    area.setSize({2, 10});
    g.steps(1);
    g.car().onSetUp(); // picks up the engine sound added after its set-up
    g.manager->scoreUdary = 7;
    g.script.hold("Jump");
    g.seconds(5);
    EXPECT_TRUE(g.manager->finish);
    EXPECT_EQ(g.bank->totalScore, 107);
    EXPECT_EQ(g.prefs.getInt(keys::totalScore), 107);
    EXPECT_TRUE(g.body().get<AudioSource>()->mute);
}

} // namespace
