// The whole road a player takes, by menu keys alone, headless: the launch screen, the main menu,
// the settings, the level and vehicle choosers, a level driven to the finish (by the autopilot),
// pause and resume on the way, and the result table's way on to the next level.
#include <gtest/gtest.h>

#include <string>

#include "app/Autopilot.h"
#include "game/Prefs.h"
#include "game/scoring/IGameManager.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using testing_support::ShippedRun;

namespace {

struct Road : ::testing::Test {
    ShippedRun rig{5};

    int scene() { return rig.engine.scene().index(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rig.frame();
    }
    // One menu key, then a few frames for the menu to answer.
    void press(NavKey key, int settle = 6) {
        rig.script().navigate(key);
        frames(settle);
    }
    void escape(int settle = 6) {
        rig.script().pressEscape();
        frames(settle);
    }
    std::string focused() {
        SceneObject* f = rig.engine.get<UiSystem>().focused();
        return f ? f->path() : "(none)";
    }
    // Runs frames until the scene with this index is up, for at most `limit` frames.
    bool reach(int index, int limit = 600) {
        for (int i = 0; i < limit && scene() != index; ++i)
            rig.frame();
        return scene() == index;
    }
};

TEST_F(Road, ByKeysFromTheLaunchScreenThroughSettingsAndChoosersToTheFinishAndTheNextLevel) {
    PreferencesStore& prefs = rig.prefs;
    prefs.setInt("level2", 1); // bought in an earlier session: the next level is open
    ASSERT_TRUE(rig.start(0)) << rig.problemText();
    ASSERT_TRUE(reach(1, 10)) << "offline, the launch scene goes straight on to the menu";
    frames(30);
    EXPECT_EQ(focused(), "Canvas/Main/Play");

    // Settings: one step of zoom, then sound, blood and the language switched.
    for (int i = 0; i < 3; ++i)
        press(NavKey::Down);
    ASSERT_EQ(focused(), "Canvas/Main/Settings");
    press(NavKey::Submit);
    ASSERT_EQ(focused(), "Canvas/Settings/Zoom/Slider");
    float zoom = prefs.getFloat(ragride::keys::cameraZoom); // stored when the screen first opens
    int sound = prefs.getInt(ragride::keys::soundOff), blood = prefs.getInt(ragride::keys::blood);
    std::string language = prefs.getString(ragride::keys::language);
    press(NavKey::Right);
    press(NavKey::Down);
    press(NavKey::Down);
    ASSERT_EQ(focused(), "Canvas/Settings/Sound/Toggle");
    press(NavKey::Submit);
    press(NavKey::Down);
    press(NavKey::Submit);
    press(NavKey::Down);
    ASSERT_EQ(focused(), "Canvas/Settings/Language/Toggle");
    press(NavKey::Submit);
    EXPECT_EQ(prefs.getFloat(ragride::keys::cameraZoom), zoom + 1);
    EXPECT_NE(prefs.getInt(ragride::keys::soundOff), sound);
    EXPECT_NE(prefs.getInt(ragride::keys::blood), blood);
    EXPECT_NE(prefs.getString(ragride::keys::language), language);
    escape();
    EXPECT_EQ(focused(), "Canvas/Main/Settings") << "back where the settings were opened";

    // The first vehicle and the first level, from their choosers.
    press(NavKey::Up);
    press(NavKey::Submit);
    EXPECT_EQ(focused(), "Canvas/Vehicles/Cards/Card[0]");
    press(NavKey::Submit);
    EXPECT_EQ(focused(), "Canvas/Main/Vehicle");
    press(NavKey::Up);
    press(NavKey::Submit);
    EXPECT_EQ(focused(), "Canvas/Levels/Cards/Card[0]");
    press(NavKey::Submit);
    EXPECT_EQ(prefs.getInt(ragride::keys::chosenLevel), 0);
    EXPECT_EQ(prefs.getInt(ragride::keys::chosenVehicle), 0);
    press(NavKey::Up);
    press(NavKey::Submit);
    ASSERT_TRUE(reach(2)) << "Play opens the chosen level";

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
    escape();
    EXPECT_TRUE(manager->_pause);
    EXPECT_EQ(rig.engine.time().timeScale, 0);
    EXPECT_EQ(focused(), "Canvas/Pause/Resume");
    escape();
    EXPECT_FALSE(manager->_pause);
    // Running again; slow motion may be on, since the tutorial's sticks on a fresh store are hit.
    EXPECT_GT(rig.engine.time().timeScale, 0);

    for (int f = 0; f < 60 * 200 && !manager->finish; ++f)
        drive(1);
    ASSERT_TRUE(manager->finish) << "the autopilot reaches the finish";
    EXPECT_GT(manager->curentScore, 0);
    EXPECT_EQ(prefs.getInt(ragride::keys::totalScore), manager->curentScore) << "the run is banked";

    // The result table offers the next level first.
    frames(60);
    EXPECT_EQ(focused(), "Canvas/Result/Next");
    press(NavKey::Submit);
    frames(30);
    ASSERT_EQ(scene(), 2);
    EXPECT_EQ(prefs.getInt(ragride::keys::chosenLevel), 1);
    auto* next = rig.engine.scene().findFirst<ragride::IGameManager>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->curLevel, 1);
    EXPECT_FALSE(next->finish);

    // And from the pause menu back to the main menu: the game is let go of its pause on the way, or
    // the fade, which waits in game time, would wait for ever.
    escape();
    for (int i = 0; i < 3; ++i)
        press(NavKey::Down);
    EXPECT_EQ(focused(), "Canvas/Pause/Menu");
    press(NavKey::Submit);
    EXPECT_TRUE(reach(1));
}

} // namespace
