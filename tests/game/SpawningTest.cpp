/*
 * Checks how the level and the player's vehicle are built from template lists and how the choice
 * of each, with the rider's pose, is kept in the preferences. The fixture makes small templates in
 * code and adopts one object that carries both spawners; the building happens during that
 * adoption, so stored choices must be written first. The tests then swap vehicles and step through
 * poses, comparing the active pose object with the stored number.
 */
#include <gtest/gtest.h>

#include "game/Prefs.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PlayerPose.h"
#include "game/levels/TransportManager.h"
#include "tests/support/GameFixture.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// Template libraries made in code: two levels, and two vehicles with three rider poses each.
struct Spawning : ::testing::Test {
    GameFixture game;
    std::vector<std::unique_ptr<SceneObject>> templates;

    // The vector owns the templates for the life of the fixture. Each one sits on the heap, so the
    // reference handed out stays good when the vector grows.
    TemplateRef makeTemplate(const std::string& name, int poses = 0) {
        auto t = std::make_unique<SceneObject>(name);
        if (poses > 0) {
            auto& selector = t->add<PlayerPose>();
            for (int i = 0; i < poses; ++i)
                selector._pose.emplace_back(&t->createChild("pose" + std::to_string(i)));
        }
        templates.push_back(std::move(t));
        return TemplateRef(templates.back().get());
    }

    SceneObject& spawners(int sceneLevel = 0, int scenePlayer = 0) {
        // Lists and scene choices are filled in while the object is still outside the scene,
        // because adopting it makes the spawners use them at once.
        auto root = std::make_unique<SceneObject>("Spawners");
        auto& levels = root->add<LevelManager>();
        levels.levels = {makeTemplate("level0"), makeTemplate("level1")};
        levels.curLevel = sceneLevel;
        auto& cars = root->add<TransportManager>();
        cars.transport = {makeTemplate("tractor", 3), makeTemplate("car", 3)};
        cars.curPlayer = scenePlayer;
        return game.scene().adopt(std::move(root));
    }

    // Gives the index of the first active pose, or -1 if none is active. The car must carry a
    // PlayerPose, which is used here without a null check.
    int shownPose(const SceneObject& car) const {
        auto* selector = car.get<PlayerPose>();
        for (std::size_t i = 0; i < selector->_pose.size(); ++i) {
            if (selector->_pose[i]->activeSelf()) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(Spawning, AFreshInstallBuildsTheSceneChoicesAndStoresThem) {
    // The scene asks for index 1 in both lists, so a spawner that simply took the first template
    // would be noticed.
    SceneObject& s = spawners(1, 1);
    auto* levels = s.get<LevelManager>();
    auto* cars = s.get<TransportManager>();
    ASSERT_TRUE(levels->_level && cars->curCar);
    EXPECT_EQ(levels->_level->name, "level1");
    EXPECT_EQ(cars->curCar->name, "car");
    EXPECT_EQ(game.prefs.getInt(keys::chosenLevel), 1);
    EXPECT_EQ(game.prefs.getInt(keys::chosenVehicle), 1);
    EXPECT_EQ(game.prefs.getInt(keys::riderPose), 0);
}

TEST_F(Spawning, StoredChoicesWinAndEveryLoadStartsInPoseZero) {
    // The stored indices differ from the scene's 0 and 0, which shows which side wins. The stored
    // pose 2 is the exception: loading sets it back to 0.
    game.prefs.setInt(keys::chosenLevel, 1);
    game.prefs.setInt(keys::chosenVehicle, 1);
    game.prefs.setInt(keys::riderPose, 2);
    SceneObject& s = spawners(0, 0);
    EXPECT_EQ(s.get<LevelManager>()->_level->name, "level1");
    SceneObject& car = *s.get<TransportManager>()->curCar;
    EXPECT_EQ(car.name, "car");
    EXPECT_EQ(shownPose(car), 0);
    EXPECT_EQ(game.prefs.getInt(keys::riderPose), 0);
}

TEST_F(Spawning, PoseSteppingWrapsBothWaysAndIsStored) {
    SceneObject& s = spawners();
    auto* selector = s.get<TransportManager>()->curCar->get<PlayerPose>();
    // With three poses, a step back from 0 lands on 2, and a step forward from 2 returns to 0.
    selector->BackPose();
    EXPECT_EQ(selector->curPose, 2);
    EXPECT_EQ(game.prefs.getInt(keys::riderPose), 2);
    selector->NextPose();
    EXPECT_EQ(selector->curPose, 0);
    selector->NextPose();
    EXPECT_EQ(shownPose(*s.get<TransportManager>()->curCar), 1);
}

TEST_F(Spawning, ReplacingKeepsBothUntilTheEndOfTheFrameAndAddCarPoseKeepsThePose) {
    SceneObject& s = spawners();
    auto* cars = s.get<TransportManager>();
    // This reference becomes empty when its object is destroyed, which lets the test see when the
    // old vehicle really goes.
    Ref<SceneObject> old = cars->curCar;
    cars->curCar->get<PlayerPose>()->NextPose();
    // Rebuilds the same vehicle in the stored pose, which NextPose() has just set to 1.
    cars->AddCarPose(0);
    EXPECT_TRUE(old) << "the old vehicle lasts until the end of the frame";
    EXPECT_NE(old.get(), cars->curCar.get());
    EXPECT_EQ(shownPose(*cars->curCar), 1) << "the stored pose is kept";
    game.frames(1);
    EXPECT_FALSE(old);

    // Unlike AddCarPose(), this call drops the stored pose and begins again at 0.
    cars->AddCar(1);
    EXPECT_EQ(cars->curPlayer, 1);
    EXPECT_EQ(shownPose(*cars->curCar), 0) << "a fresh vehicle starts in pose 0";
}

TEST_F(Spawning, AnIndexOutsideTheListBuildsTheFirstTemplate) {
    // 9 is past the end of the two levels and -3 lies before the start of the vehicles. Both fall
    // back to index 0, and the corrected index is written to the store.
    game.prefs.setInt(keys::chosenLevel, 9);
    game.prefs.setInt(keys::chosenVehicle, -3);
    game.prefs.setInt(keys::riderPose, 0);
    SceneObject& s = spawners();
    EXPECT_EQ(s.get<LevelManager>()->_level->name, "level0");
    EXPECT_EQ(s.get<TransportManager>()->curCar->name, "tractor");
    EXPECT_EQ(game.prefs.getInt(keys::chosenLevel), 0);
    EXPECT_EQ(game.prefs.getInt(keys::chosenVehicle), 0);
    // A pose stored for a vehicle with more poses shows the first one.
    auto* selector = s.get<TransportManager>()->curCar->get<PlayerPose>();
    selector->curPose = 7;
    selector->ShowPose(7);
    EXPECT_EQ(shownPose(*s.get<TransportManager>()->curCar), 0);
}

} // namespace
