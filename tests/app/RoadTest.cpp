// The whole road a player takes, by menu keys alone, headless: the launch screen, the main menu,
// the settings, the level and vehicle choosers, a level driven to the finish (by the autopilot),
// pause and resume on the way, and the result table's way on to the next level.
#include <gtest/gtest.h>

#include <string>

#include "app/Autopilot.h"
#include "game/Prefs.h"
#include "game/scoring/IGameManager.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using testing_support::ShippedRun;

namespace {

struct Road : ::testing::Test {
    ShippedRun rig{5};
};

TEST_F(Road, ByKeysFromTheLaunchScreenThroughSettingsAndChoosersToTheFinishAndTheNextLevel) {
    PreferencesStore& prefs = rig.prefs;
    prefs.setInt("level2", 1); // bought in an earlier session: the next level is open
    ASSERT_TRUE(rig.start(0)) << rig.problemText();
    ASSERT_TRUE(rig.reach(1, 10)) << "offline, the launch scene goes straight on to the menu";
    rig.frames(30);
    EXPECT_EQ(rig.focused(), "Canvas/Main/Play");

    // Settings: one step of zoom, then sound, blood and the language switched.
    for (int i = 0; i < 3; ++i)
        rig.press(NavKey::Down);
    ASSERT_EQ(rig.focused(), "Canvas/Main/Settings");
    rig.press(NavKey::Submit);
    ASSERT_EQ(rig.focused(), "Canvas/Settings/Zoom/Slider");
    float zoom = prefs.getFloat(ragride::keys::cameraZoom); // stored when the screen first opens
    int sound = prefs.getInt(ragride::keys::soundOff), blood = prefs.getInt(ragride::keys::blood);
    std::string language = prefs.getString(ragride::keys::language);
    rig.press(NavKey::Right);
    rig.press(NavKey::Down);
    rig.press(NavKey::Down);
    ASSERT_EQ(rig.focused(), "Canvas/Settings/Sound/Toggle");
    rig.press(NavKey::Submit);
    rig.press(NavKey::Down);
    rig.press(NavKey::Submit);
    rig.press(NavKey::Down);
    ASSERT_EQ(rig.focused(), "Canvas/Settings/Language/Toggle");
    rig.press(NavKey::Submit);
    EXPECT_EQ(prefs.getFloat(ragride::keys::cameraZoom), zoom + 1);
    EXPECT_NE(prefs.getInt(ragride::keys::soundOff), sound);
    EXPECT_NE(prefs.getInt(ragride::keys::blood), blood);
    EXPECT_NE(prefs.getString(ragride::keys::language), language);
    rig.escape();
    EXPECT_EQ(rig.focused(), "Canvas/Main/Settings") << "back where the settings were opened";

    // The first vehicle and the first level, from their choosers.
    rig.press(NavKey::Up);
    rig.press(NavKey::Submit);
    EXPECT_EQ(rig.focused(), "Canvas/Vehicles/Cards/Card[0]");
    rig.press(NavKey::Submit);
    EXPECT_EQ(rig.focused(), "Canvas/Main/Vehicle");
    rig.press(NavKey::Up);
    rig.press(NavKey::Submit);
    EXPECT_EQ(rig.focused(), "Canvas/Levels/Cards/Card[0]");
    rig.press(NavKey::Submit);
    EXPECT_EQ(prefs.getInt(ragride::keys::chosenLevel), 0);
    EXPECT_EQ(prefs.getInt(ragride::keys::chosenVehicle), 0);
    rig.press(NavKey::Up);
    rig.press(NavKey::Submit);
    ASSERT_TRUE(rig.reach(2)) << "Play opens the chosen level";

    // Driving, with a pause on the way: paused, time stands still and the menu has the keys.
    ragride::Autopilot autopilot(rig.script());
    auto drive = [&](int n) {
        for (int i = 0; i < n; ++i) {
            autopilot.beforeFrame(rig.engine);
            rig.frame();
        }
    };
    auto* manager = rig.engine.scene().findFirst<ragride::IGameManager>();
    ASSERT_NE(manager, nullptr);
    drive(180);
    ASSERT_TRUE(manager->play);
    rig.escape();
    EXPECT_TRUE(manager->_pause);
    EXPECT_EQ(rig.engine.time().timeScale, 0);
    EXPECT_EQ(rig.focused(), "Canvas/Pause/Resume");
    rig.escape();
    EXPECT_FALSE(manager->_pause);
    // Running again; slow motion may be on, since the tutorial's sticks on a fresh store are hit.
    EXPECT_GT(rig.engine.time().timeScale, 0);

    for (int f = 0; f < 60 * 200 && !manager->finish; ++f)
        drive(1);
    ASSERT_TRUE(manager->finish) << "the autopilot reaches the finish";
    EXPECT_GT(manager->curentScore, 0);
    EXPECT_EQ(prefs.getInt(ragride::keys::totalScore), manager->curentScore) << "the run is banked";

    // The result table offers the next level first.
    rig.frames(60);
    EXPECT_EQ(rig.focused(), "Canvas/Result/Next");
    rig.press(NavKey::Submit);
    rig.frames(30);
    ASSERT_EQ(rig.sceneIndex(), 2);
    EXPECT_EQ(prefs.getInt(ragride::keys::chosenLevel), 1);
    auto* next = rig.engine.scene().findFirst<ragride::IGameManager>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->curLevel, 1);
    EXPECT_FALSE(next->finish);

    // And from the pause menu back to the main menu: the game is let go of its pause on the way, or
    // the fade, which waits in game time, would wait for ever.
    rig.escape();
    for (int i = 0; i < 3; ++i)
        rig.press(NavKey::Down);
    EXPECT_EQ(rig.focused(), "Canvas/Pause/Menu");
    rig.press(NavKey::Submit);
    EXPECT_TRUE(rig.reach(1));
}

} // namespace
