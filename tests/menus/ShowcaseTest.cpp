// The main menu's showcase: the demo tractor that lies on its body is replaced under the black fade,
// the vehicle parade, the blinking arrows; and the shipped menu scene living by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/camera/Camera2DFollow.h"
#include "game/levels/SpawnerCatalog.h"
#include "game/menus/ArrowAnim.h"
#include "game/menus/CamEffect.h"
#include "game/menus/DemoDrive.h"
#include "game/menus/MMenuRespawn.h"
#include "game/menus/RespawnMenu.h"
#include "game/menus/TracktorMenu.h"
#include "game/vehicles/ChassisConnect.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// A demo track in code: ground on the ground layer, the camera with its fades and black image, the
// replacement zone far away with its start point, and tractor and zombie templates. The tractor is a
// body box with two wheel sensors above it, so that it lies on its body with its wheels in the air.
struct Track : ::testing::Test {
    PhysicsSandbox game;
    std::unique_ptr<SceneObject> tractorTemplate = makeTractor();
    std::unique_ptr<SceneObject> zombieTemplate = std::make_unique<SceneObject>("Zombie");
    Image* black = nullptr;
    CamEffect* fades = nullptr;
    Camera2DFollow* follow = nullptr;
    RespawnMenu* respawn = nullptr;

    Track() {
        zombieTemplate->setLocalPosition({24, 0, 0});
        game.ground();
        SceneObject& camera = game.scene().createObject("Main Camera");
        follow = &camera.add<Camera2DFollow>();
        follow->isMainMenu = true;
        fades = &camera.add<CamEffect>();
        black = &game.scene().createObject("Black").add<Image>();
        black->color = {0, 0, 0, 0};
        fades->_black = black;
        SceneObject& zone = game.scene().createObject("Replacement");
        zone.setPosition({500, 0, 0});
        respawn = &zone.add<RespawnMenu>();
        respawn->_tractor = tractorTemplate.get();
        respawn->_zombie = zombieTemplate.get();
        SceneObject& start = game.scene().createObject("Start");
        start.setPosition({-10, 3, 0});
        respawn->_point = &start;
        respawn->zomb = &game.scene().instantiate(*zombieTemplate);
    }

    static std::unique_ptr<SceneObject> makeTractor() {
        auto root = std::make_unique<SceneObject>("Tractor");
        SceneObject& body = root->createChild("Body");
        body.setLocalPosition({0, 0.5f, 0});
        body.add<RigidBody>();
        body.add<PolygonCollider>().setPaths({{{-2, -0.5f}, {2, -0.5f}, {2, 0.5f}, {-2, 0.5f}}});
        body.add<TracktorMenu>();
        for (float x : {-1.5f, 1.5f}) {
            SceneObject& wheel = root->createChild("Wheel");
            wheel.setLocalPosition({x, 3, 0});
            wheel.add<ChassisConnect>();
        }
        return root;
    }

    std::vector<SceneObject*> tractors() {
        std::vector<SceneObject*> out;
        for (auto& r : game.scene().roots())
            if (r->name == "Tractor" && !r->isDestroying()) out.push_back(r.get());
        return out;
    }
};

TEST_F(Track, TheTimerCountsOnlyWhileTheTractorLiesOnItsBodyAndAsksOnceAfterMoreThanASecond) {
    // High in the air and kinematic, so that only the test says what touches the ground.
    auto lyingTractor = [&](TracktorMenu*& lying, ChassisConnect*& wheel) {
        SceneObject& tractor = game.scene().instantiate(*tractorTemplate, {0, 50, 0});
        tractor.find("Body")->get<RigidBody>()->setBodyType(BodyType::Kinematic);
        lying = tractor.find("Body")->get<TracktorMenu>();
        wheel = tractor.find("Wheel")->get<ChassisConnect>();
    };
    TracktorMenu* lying = nullptr;
    ChassisConnect* wheel = nullptr;
    lyingTractor(lying, wheel);
    game.frames(1, 0.25f);
    ASSERT_EQ(lying->_chassis.size(), 2u) << "the wheel sensors of the tractor's root";
    EXPECT_FALSE(lying->isFly);
    lying->_onGround = true; // on its body from here on

    // Exactly 1.0 s on its body is not yet enough.
    game.frames(4, 0.25f);
    EXPECT_TRUE(lying->isFly);
    EXPECT_EQ(lying->tmpTimer, 1.0f);
    EXPECT_FALSE(lying->resp);
    game.frames(1, 0.25f);
    EXPECT_TRUE(lying->resp) << "asked in the first frame past 1.0 s";
    EXPECT_NEAR(black->color.a, -0.1f, 1e-5f) << "the black fade started";

    // A second tractor bounces: 0.9 s on its body, one frame on its wheels, and the count starts over.
    TracktorMenu* bouncing = nullptr;
    lyingTractor(bouncing, wheel);
    game.frames(1, 0.3f);
    bouncing->_onGround = true;
    game.frames(3, 0.3f);
    EXPECT_NEAR(bouncing->tmpTimer, 0.9f, 1e-5f);
    wheel->_onGround = true;
    game.frames(1, 0.3f);
    EXPECT_FALSE(bouncing->isFly);
    EXPECT_EQ(bouncing->tmpTimer, 0);
    wheel->_onGround = false;
    game.frames(3, 0.3f);
    EXPECT_FALSE(bouncing->resp) << "0.9 s again, not 1.8 s";
    game.frames(1, 0.3f);
    EXPECT_TRUE(bouncing->resp);
}

TEST_F(Track, ALyingTractorIsReplacedWhileTheScreenIsBlackAndEveryEntryReplacesItOnce) {
    SceneObject& old = game.scene().instantiate(*tractorTemplate, {0, 0, 0});
    Ref<SceneObject> oldTractor = &old;
    Ref<SceneObject> oldZombie = respawn->zomb;
    game.seconds(0.5f);
    EXPECT_TRUE(old.find("Body")->get<TracktorMenu>()->_onGround) << "the box came to rest on the ground";

    // Three sequences for the same tractor, as three of its colliders driving into the zone start.
    fades->PlayScreenBlack(old.find("Body"));
    fades->PlayScreenBlack(old.find("Wheel"));
    fades->PlayScreenBlack(old.find("Body"));
    std::vector<float> alphas{black->color.a};
    int replacedAfter = -1;
    for (int frame = 0; frame < 40; ++frame) {
        game.frames(1);
        alphas.push_back(black->color.a);
        if (replacedAfter < 0 && !oldTractor) replacedAfter = static_cast<int>(alphas.size()) - 1;
    }
    ASSERT_EQ(tractors().size(), 1u) << "one tractor replaces the old one, however many sequences ran";
    SceneObject& fresh = *tractors().front();
    EXPECT_EQ(fresh.position(), Vec3(-10, 3, 0)) << "at the start point";
    EXPECT_EQ(fresh.eulerAngles(), Vec3(0, 0, 0));
    EXPECT_EQ(follow->target.get(), fresh.find("Body")) << "the camera follows the body";
    EXPECT_FALSE(oldZombie);
    ASSERT_TRUE(respawn->zomb);
    EXPECT_EQ(respawn->zomb->position(), Vec3(24, 0, 0)) << "a fresh zombie at the template's own place";

    // 22 colours from alpha -0.1 up to about 1 and back to about 0; the tractor is new from the 12th.
    std::vector<float> distinct{alphas.front()};
    for (float a : alphas)
        if (a != distinct.back()) distinct.push_back(a);
    ASSERT_EQ(distinct.size(), 22u);
    EXPECT_NEAR(distinct[0], -0.1f, 1e-5f);
    EXPECT_NEAR(distinct[1], 0.0f, 1e-5f);
    EXPECT_NEAR(distinct[10], 0.9f, 1e-5f);
    EXPECT_NEAR(distinct[11], 1.0f, 1e-5f);
    EXPECT_NEAR(distinct[21], 0.0f, 1e-5f);
    EXPECT_EQ(replacedAfter, 11) << "between the 11th and the 12th colour, with the screen black";
    EXPECT_EQ(black->color.a, distinct.back()) << "the last colour stays";
}

// Vehicles that appear inside the parade's zone drive into it at once: each step shows the next.
TEST(Parade, ShowsTheVehiclesInTurnEachWithAZombieThatLives5Seconds) {
    PhysicsSandbox game;
    std::vector<std::unique_ptr<SceneObject>> templates;
    auto vehicle = [&](std::string name, int parts) {
        auto root = std::make_unique<SceneObject>(std::move(name));
        for (int i = 0; i < parts; ++i) {
            SceneObject& part = root->createChild("Part");
            part.tag = "Vechicle";
            part.setLocalPosition({static_cast<float>(i), 0, 0});
            part.add<RigidBody>().gravityScale = 0;
            part.add<BoxCollider>();
        }
        templates.push_back(std::move(root));
        return TemplateRef(templates.back().get());
    };
    SceneObject& zone = game.scene().createObject("Zone");
    auto& box = zone.add<BoxCollider>();
    box.setSize({20, 20});
    box.setTrigger(true);
    auto& parade = zone.add<MMenuRespawn>();
    // The first vehicle comes in with both of its colliders in the same step.
    parade.vehicles = {vehicle("V0", 2), vehicle("V1", 1), vehicle("V2", 1)};
    templates.push_back(std::make_unique<SceneObject>("Zombie"));
    parade.enemys = {TemplateRef(templates.back().get())};
    parade.respawn_vehicle = &game.scene().createObject("Start");
    SceneObject& zombieStart = game.scene().createObject("ZombieAt");
    zombieStart.setPosition({30, 1, 0});
    parade.respawn_zombie = &zombieStart;

    game.steps(1);
    parade.Respawn();
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        for (auto& r : game.scene().roots())
            if (r->name.front() == 'V' && !r->isDestroying() && (shown.empty() || shown.back() != r->name))
                shown.push_back(r->name);
        game.steps(1);
    }
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
              (std::vector<std::string>{"V0", "V1", "V2", "V0", "V1"}));

    // A zombie lives 5 s whatever happens to its vehicle.
    parade.vehicles.clear();
    parade.Respawn();
    SceneObject* zombie = nullptr;
    for (auto& r : game.scene().roots())
        if (r->name == "Zombie" && !r->isDestroying()) zombie = r.get();
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->position(), Vec3(30, 1, 0));
    Ref<SceneObject> last = zombie;
    game.seconds(4.9f);
    EXPECT_TRUE(last);
    game.seconds(0.2f);
    EXPECT_FALSE(last);
}

TEST(Arrows, LightUpInTurnAQuarterOfASecondEach) {
    TestGame game;
    auto& row = game.scene().createObject("Arrows");
    auto& blink = row.add<ArrowAnim>();
    blink._color1 = {1, 1, 0, 0.25f};
    blink._color2 = {1, 1, 0, 1};
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 4; ++i) {
        SceneObject& arrow = game.scene().createObject("Arrow", &row);
        sprites.push_back(&arrow.add<Sprite>());
        blink.arrows.emplace_back(&arrow);
    }
    std::vector<int> lit;
    for (int frame = 0; frame < 20; ++frame) {
        game.frames(1, 0.125f);
        int on = -1, count = 0;
        for (int i = 0; i < 4; ++i) {
            if (sprites[i]->color == blink._color2) {
                on = i;
                ++count;
            } else {
                EXPECT_EQ(sprites[i]->color, blink._color1);
            }
        }
        EXPECT_EQ(count, 1);
        lit.push_back(on);
    }
    // Two frames of 0.125 s each, arrow 0 again 1.0 s (eight frames) after it was first lit.
    EXPECT_EQ(std::vector<int>(lit.begin(), lit.begin() + 10),
              (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 0, 0}));

    auto& empty = game.scene().createObject("Empty").add<ArrowAnim>();
    game.frames(3);
    EXPECT_TRUE(empty.isSetUp()) << "no arrows: nothing blinks, and nothing spins in place";
}

// The shipped menu scene, headless: the demo lives by itself.
TEST(MenuShowcase, TheDemoDrivesIsReplacedAndTheParadeGoesRoundWithEveryVehicleOfTheGame) {
    ShippedScene game;
    ASSERT_TRUE(game.engine.loadSceneNow(1)) << game.problemText();
    auto* parade = game.scene().findFirst<MMenuRespawn>();
    ASSERT_NE(parade, nullptr);
    auto* follow = game.scene().findFirst<Camera2DFollow>();
    ASSERT_TRUE(follow && follow->target);
    Ref<SceneObject> firstTractor = &follow->target->root();
    float startX = follow->target->position().x;
    game.seconds(5);
    EXPECT_GT(follow->target->position().x, startX + 15) << "the demo tractor drives by itself";

    auto paradeVehicle = [&]() -> SceneObject* {
        for (auto& r : game.scene().roots())
            if (r->name == "ParadeTractor" && !r->isDestroying()) return r.get();
        return nullptr;
    };
    Ref<SceneObject> firstInParade = paradeVehicle();
    ASSERT_TRUE(firstInParade);
    bool replaced = false, paraded = false;
    for (int second = 0; second < 60 && !(replaced && paraded); ++second) {
        game.seconds(1);
        replaced = replaced || !firstTractor;
        paraded = paraded || !firstInParade;
    }
    EXPECT_TRUE(replaced) << "the demo tractor was replaced under the black fade";
    EXPECT_TRUE(paraded) << "the parade went on";
    EXPECT_NE(paradeVehicle(), nullptr);
    EXPECT_EQ(liveObjects(game.scene(), "DemoTractor"), 1);

    // Every vehicle a player can drive is in the parade: a parade template holds a copy of it.
    SpawnerCatalog catalog = readSpawnerCatalog(game.engine);
    auto& library = game.engine.get<TemplateLibrary>();
    ASSERT_FALSE(catalog.vehicles.empty());
    for (const std::string& name : catalog.vehicles) {
        const SceneObject* vehicle = library.find(name);
        ASSERT_NE(vehicle, nullptr) << name;
        bool inParade = false;
        for (const TemplateRef& shown : parade->vehicles)
            for (auto& child : shown->children())
                inParade = inParade || child->name == vehicle->name;
        EXPECT_TRUE(inParade) << name << " is missing from the parade of showcase/stage";
    }
}

} // namespace
