// Every vehicle the game scene lists, driven as a player drives it, on flat ground and on level 0's
// ground (its slopes and its gap, without its figures): gas from a standstill never tips it over
// backwards, it climbs to the end of the level whole, only a hard hit breaks it up, and the turn
// button puts it back on its wheels; the HUD points a stuck player at that button.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "game/levels/TransportManager.h"
#include "game/ragdoll/Enemy.h"
#include "game/scoring/DamageTally.h"
#include "game/scoring/IGameManager.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/carController.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/terrain/GroundCurve.h"
#include "platform/ui/Text.h"
#include "tests/support/JsonFile.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// The vehicle templates of the game scene's TransportManager, in its order.
std::vector<std::string> shippedVehicles() {
    platform::JsonValue scene = readJsonFile(ShippedFiles::assetsFolder() / "scenes/game.json");
    std::vector<std::string> names;
    platform::JsonView objects = scene["objects"];
    for (std::size_t o = 0; o < objects.size(); ++o) {
        platform::JsonView components = objects[o]["components"];
        for (std::size_t c = 0; c < components.size(); ++c) {
            platform::JsonView transport = components[c]["TransportManager"]["transport"];
            if (!components[c].contains("TransportManager")) continue;
            names.clear();
            for (std::size_t i = 0; i < transport.size(); ++i)
                names.push_back(transport[i].string());
        }
    }
    return names;
}

// Degrees from upright, signed: positive with the nose up.
float pitch(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

// The shipped game's holders, buttons from a script, some ground, and one vehicle template spawned
// at the origin the way the game scene spawns it. Frames run at the game's own 60 a second.
struct Drive : ShippedScene {
    Input input;
    ScriptedInput script;
    TransportManager* transport = nullptr;

    Drive() {
        engine.provide(input);
        loop.stages().readInput = [this] { input.commit(script.next()); };
        addGameHolders();
    }

    void flatGround() { ground(0, 1000); }
    // A level's ground curves, without anything the level places on them.
    void groundOf(const char* level) {
        SceneObject* placed = templates.instantiate(level, scene());
        ASSERT_NE(placed, nullptr) << level;
        for (auto& child : placed->children()) {
            if (!child->get<GroundCurve>()) scene().destroy(*child);
        }
        frames(1);
    }
    void spawn(const std::string& vehicle) {
        std::string why;
        auto holder = std::make_unique<SceneObject>("Transport");
        auto& spawner = holder->add<TransportManager>();
        spawner.transport = {templates.forLink(vehicle, why)};
        ASSERT_TRUE(spawner.transport[0]) << vehicle << ": " << why;
        transport = &spawner;
        scene().adopt(std::move(holder));
        frames(1);
    }
    void frames(int n) { TestGame::frames(n, 1.0f / 60); }
    // Game time: a crash's slow motion stretches it.
    void seconds(float s) {
        double until = time().time + s;
        for (int f = 0; f < 20 * 60 && time().time < until; ++f)
            frames(1);
    }

    SceneObject& vehicle() { return *transport->curCar; }
    carController& car() { return *vehicle().componentInChildren<carController>(); }
    RigidBody& body() { return *car()._body; }
    bool broken() { return Chassis::brokenUp(vehicle()); }
    bool wheelsDown() {
        auto& sensors = car()._chassis;
        return sensors.size() >= 2 && sensors[0]->_onGround && sensors[1]->_onGround;
    }
};

struct Vehicle : ::testing::TestWithParam<std::string> {};

TEST_P(Vehicle, GasHeldFromAStandstillNeverTipsItOverBackwards) {
    for (bool flat : {true, false}) {
        Drive d;
        if (flat) {
            d.flatGround();
        } else {
            d.groundOf("levels/level0");
        }
        d.spawn(GetParam());
        // The player's thumb is on the gas from the first frame, while the vehicle still settles.
        d.script.hold("Jump");
        float worst = 0;
        for (int f = 0; f < 5 * 60; ++f) {
            d.frames(1);
            worst = std::max(worst, pitch(d.body().rotation()));
        }
        const char* where = flat ? "on flat ground" : "on level 0";
        EXPECT_LT(worst, 30) << where << ": the nose rose this far";
        EXPECT_GT(d.body().position().x, 20) << where << ": and it got going";
        EXPECT_FALSE(d.broken()) << where;
    }
}

TEST_P(Vehicle, ClimbsLevelZeroToItsEndWholeAndUpright) {
    Drive d;
    d.groundOf("levels/level0");
    d.spawn(GetParam());
    d.script.hold("Jump");
    float worst = 0;
    for (int f = 0; f < 80 * 60 && d.body().position().x < 320; ++f) {
        d.frames(1);
        worst = std::max(worst, std::abs(pitch(d.body().rotation())));
        ASSERT_FALSE(d.broken()) << "at x = " << d.body().position().x;
    }
    EXPECT_GE(d.body().position().x, 320) << "the end of the level's ground, past its gap";
    EXPECT_LT(worst, 60) << "the most it leaned over the slopes, the jump and the landing";
}

// A small bump, a figure lying in the way or a heap of them is driven over, from a standstill or at
// full speed; a figure standing in the way is a crash once the vehicle is going, but not at a
// walking pace (the gas let go above `pace`, when it is given). Whether one particular crash breaks
// the vehicle depends on which bone its panels meet first, so the crash is tried from three run-ups.
bool breaksOn(const std::string& vehicle, const std::string& obstacle, float at, float& speed,
              float pace = 0) {
    Drive d;
    d.flatGround();
    if (obstacle == "a small bump") {
        d.box({at, 0.15f}, {1, 0.3f}, BodyType::Static, "Bump");
    } else if (obstacle == "a standing figure") {
        EXPECT_NE(d.templates.instantiate("figures/enemy", d.scene(), {at, 0, 0}), nullptr);
    } else {
        // Figures knocked down: limp, on their backs, one on another for a heap.
        int count = obstacle == "a heap of figures" ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            SceneObject* figure = d.templates.instantiate("figures/enemy", d.scene(),
                                                          {at + 1.2f * i, 0.45f + 0.5f * i, 0}, -90);
            EXPECT_NE(figure, nullptr);
            if (!figure) continue;
            d.frames(1);
            figure->get<Enemy>()->WakeUpEnemy(false);
            figure->get<Enemy>()->sleep = true;
        }
    }
    d.seconds(2);
    d.spawn(vehicle);
    d.script.hold("Jump");
    for (int f = 0; f < 12 * 60 && d.body().position().x < at + 20; ++f) {
        d.frames(1);
        if (pace > 0 && d.body().velocity().x > pace) d.script.release("Jump");
        if (pace > 0 && d.body().velocity().x < pace - 1) d.script.hold("Jump");
        if (d.body().position().x < at - 12) speed = d.body().velocity().x;
    }
    // A crash may stop the vehicle where it happens; everything else is left behind. At a walking
    // pace a figure may be pushed along or climbed slowly: only that nothing breaks counts then.
    if (!d.broken() && pace == 0) {
        EXPECT_GT(d.body().position().x, at + 20) << obstacle << " at " << at << ": it got past";
    }
    return d.broken();
}

TEST_P(Vehicle, BreaksUpOnlyOnAHardHit) {
    struct Soft {
        const char* obstacle;
        float at; // just ahead: met from a standstill; far: at full speed
    } soft[] = {{"a lying figure", 12},
                {"a lying figure", 70},
                {"a heap of figures", 12},
                {"a small bump", 20},
                {"a small bump", 70}};
    for (auto c : soft) {
        float speed = 0;
        EXPECT_FALSE(breaksOn(GetParam(), c.obstacle, c.at, speed))
            << c.obstacle << " at " << speed << " m/s";
    }
    for (float at : {30.0f, 32.0f, 34.0f}) {
        float speed = 0;
        EXPECT_FALSE(breaksOn(GetParam(), "a standing figure", at, speed, 5))
            << "a standing figure met at " << speed << " m/s";
    }
    std::string speeds;
    bool broke = false;
    for (float at : {40.0f, 55.0f, 70.0f}) {
        float speed = 0;
        broke = breaksOn(GetParam(), "a standing figure", at, speed) || broke;
        speeds += std::to_string(speed) + " m/s ";
    }
    EXPECT_TRUE(broke) << "a standing figure hit at " << speeds;
}

TEST_P(Vehicle, TheTurnButtonPutsItBackOnItsWheels) {
    Drive d;
    d.flatGround();
    d.spawn(GetParam());
    d.script.tap("Jump"); // the run has started
    d.frames(2);
    d.vehicle().setRotation(180);
    d.vehicle().setPosition({0, 8, 0});
    d.seconds(3);
    ASSERT_GT(std::abs(pitch(d.body().rotation())), 120) << "it lies on its back";
    SceneObject* wreck = &d.vehicle();
    d.script.tap("Turn");
    d.seconds(3);
    ASSERT_NE(&d.vehicle(), wreck);
    EXPECT_LT(std::abs(pitch(d.body().rotation())), 15);
    EXPECT_TRUE(d.wheelsDown());
    EXPECT_FALSE(d.broken()) << "the fall from the turn breaks nothing";
}

// After a turn on the mountain pass a fresh vehicle starts from rest on its slope, often just behind
// the figures it knocked down: from a standstill it climbs over one of them or a heap of three.
TEST_P(Vehicle, ClimbsOverFiguresLyingOnTheMountainSlopeFromAStandstill) {
    for (int count : {1, 3}) {
        Drive d;
        d.groundOf("levels/mountain");
        const float at = 62; // half-way up the long climb, about 12 degrees steep
        for (int i = 0; i < count; ++i) {
            SceneObject* figure =
                d.templates.instantiate("figures/enemy", d.scene(), {at + 1.2f * i, 9.5f + 0.6f * i, 0}, -78);
            ASSERT_NE(figure, nullptr);
            d.frames(1);
            figure->get<Enemy>()->WakeUpEnemy(false);
            figure->get<Enemy>()->sleep = true;
        }
        d.seconds(2);
        d.spawn(GetParam());
        d.vehicle().setPosition({at - 9, 8, 0});
        d.vehicle().setRotation(11);
        d.script.tap("Jump");
        d.seconds(2);
        d.script.hold("Jump");
        d.seconds(10);
        EXPECT_GT(d.body().position().x, at + 20) << count << " lying on the slope";
        EXPECT_FALSE(d.broken()) << count << " lying on the slope";
    }
}

// Stood on its tail by a crash or a heap it tried to climb, a vehicle with the gas held falls off it
// one way or the other. Nothing it carries may serve as a stand that keeps it balanced there driving
// on, too fast for the turn hint and pushed back against whatever put it there after every turn.
TEST_P(Vehicle, StoodOnItsTailWithTheGasHeldItDoesNotDriveOnBalancedThere) {
    for (float stood : {80.0f, 90.0f, 100.0f}) {
        Drive d;
        d.flatGround();
        d.spawn(GetParam());
        d.script.hold("Jump");
        d.frames(2);
        d.vehicle().setRotation(stood);
        d.vehicle().setPosition({0, 4, 0});
        d.seconds(4);
        float tilt = pitch(d.body().rotation());
        float speed = d.body().velocity().length();
        EXPECT_FALSE(std::abs(tilt - 90) < 10 && speed > 1.5f)
            << "stood at " << stood << " degrees, it still drives on its tail at " << tilt << " degrees, "
            << speed << " m/s";
    }
}

// A chain of blasts can throw a vehicle past the end of the ground, where it would fall for ever with
// the turn button refused (it is in the air). Fallen far below where it last drove, it counts as
// stuck: the hint comes up and the turn brings a fresh vehicle back to that place.
TEST(TurnHint, AVehicleThrownOffTheLevelIsBroughtBackWhereItLastDrove) {
    ShippedRun game(3);
    game.prefs.setInt("curLevel", 0);
    game.prefs.setInt("curPlayer", 2);
    ASSERT_TRUE(game.start(2)) << game.problemText();
    SceneObject* hint = game.engine.scene().findByName("Canvas")->find("Turn/Hint");
    ASSERT_NE(hint, nullptr);
    auto* transport = game.engine.scene().findFirst<TransportManager>();
    auto seconds = [&](float s) {
        double until = game.engine.time().time + s;
        while (game.engine.time().time < until)
            game.frame();
    };
    game.script().hold("Jump");
    seconds(2);
    game.script().release("Jump");
    float droveTo = transport->curCar->componentInChildren<carController>()->_body->position().x;

    transport->curCar->setPosition({droveTo + 3000, -80, 0});
    seconds(0.5f);
    auto* manager = game.engine.scene().findFirst<IGameManager>();
    float airBefore = manager->flyTime;
    seconds(2);
    EXPECT_EQ(manager->flyTime, airBefore) << "a fall off the level is not air time";
    auto* lost = transport->curCar->componentInChildren<carController>();
    EXPECT_TRUE(lost->isFly);
    EXPECT_TRUE(lost->fellOffTheLevel());
    EXPECT_TRUE(lost->canTurn());
    EXPECT_TRUE(hint->activeInHierarchy());

    game.script().tap("Turn");
    seconds(3);
    auto* car = transport->curCar->componentInChildren<carController>();
    EXPECT_NE(car, lost);
    EXPECT_NEAR(car->_body->position().x, droveTo, 15) << "back where it last drove";
    EXPECT_GT(car->_body->position().y, -5) << "on the ground, not under it";
    EXPECT_FALSE(car->fellOffTheLevel());
    EXPECT_FALSE(hint->activeInHierarchy());
}

// The rider a turn brings is fresh, but what the run did to the rider before stays in the run's tally.
TEST(TurnHint, TheRidersHarmStaysWithTheRunAcrossATurn) {
    ShippedRun game(3);
    game.prefs.setInt("curLevel", 0);
    game.prefs.setInt("curPlayer", 0);
    ASSERT_TRUE(game.start(2)) << game.problemText();
    auto* transport = game.engine.scene().findFirst<TransportManager>();
    game.script().tap("Jump");
    for (int f = 0; f < 60; ++f)
        game.frame();
    auto* before = transport->curCar->componentInChildren<DamageTally>();
    ASSERT_NE(before, nullptr);
    ASSERT_FALSE(before->bones.empty());
    const std::string fractured = before->bones.front(), hit = before->bones.back();
    before->mark(fractured, Harm::Fractured);
    before->mark(hit, Harm::Hit);

    game.script().tap("Turn");
    for (int f = 0; f < 30; ++f)
        game.frame();
    auto* after = transport->curCar->componentInChildren<DamageTally>();
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before) << "a fresh rider";
    EXPECT_EQ(after->harmOf(fractured), Harm::Fractured);
    EXPECT_EQ(after->harmOf(hit), Harm::Hit);
    EXPECT_EQ(countHarm(after->harm)[Harm::Untouched], static_cast<int>(after->bones.size()) - 2);
}

// The game scene as it ships, its HUD and all: the hint at the turn button comes up once the vehicle
// has lain on its back or wrecked for two seconds, and goes once it is turned over.
TEST(TurnHint, ShowsAfterTheVehicleLiesOnItsBackOrWreckedForTwoSeconds) {
    for (bool wrecked : {false, true}) {
        ShippedRun game(3);
        game.prefs.setInt("curLevel", 0);
        game.prefs.setInt("curPlayer", 0);
        ASSERT_TRUE(game.start(2)) << game.problemText();
        SceneObject* canvas = game.engine.scene().findByName("Canvas");
        ASSERT_NE(canvas, nullptr);
        SceneObject* hint = canvas->find("Turn/Hint");
        ASSERT_NE(hint, nullptr);
        auto* transport = game.engine.scene().findFirst<TransportManager>();
        auto lie = [&] {
            if (wrecked) {
                transport->curCar->componentInChildren<Chassis>()->DestroyVechicle(2);
            } else {
                transport->curCar->setRotation(180);
                transport->curCar->setPosition({0, 8, 0});
            }
        };
        auto seconds = [&](float s) {
            double until = game.engine.time().time + s;
            while (game.engine.time().time < until)
                game.frame();
        };

        lie();
        seconds(3);
        EXPECT_FALSE(hint->activeInHierarchy()) << "not before the run has started";
        game.script().tap("Jump");
        seconds(0.5f);
        lie();
        seconds(1.2f);
        EXPECT_FALSE(hint->activeInHierarchy()) << "a moment on its back or wrecked is not yet stuck";
        seconds(1.6f);
        ASSERT_TRUE(hint->activeInHierarchy()) << (wrecked ? "wrecked" : "on its back");
        auto* caption = hint->find("Caption")->get<Text>();
        EXPECT_NE(caption->text.find("T"), std::string::npos) << caption->text;
        EXPECT_NE(caption->text.find("↻"), std::string::npos) << "the key and the button: " << caption->text;

        game.script().tap("Turn");
        seconds(0.2f);
        EXPECT_FALSE(hint->activeInHierarchy()) << "the fresh vehicle is falling onto its wheels";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Vehicle, ::testing::ValuesIn(shippedVehicles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(info.param.find('/') + 1);
                             std::erase_if(
                                 name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
