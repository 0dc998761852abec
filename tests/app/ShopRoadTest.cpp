// The shop as a player meets it, by menu keys alone, headless, with the store in a file: a
// first run banked and doubled by a video on the result table, a level bought with the total, a
// vehicle unlocked by a video watched to its end, another video closed early for nothing, and all
// of it still there when the game starts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Autopilot.h"
#include "game/Prefs.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using testing_support::ShippedRun;
using testing_support::TempAssets;
namespace fs = std::filesystem;

namespace {

void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    s.replace(at, from.size(), to);
    std::ofstream(file) << s;
}

struct ShopRoad : ::testing::Test {
    // The shipped game with prices of its own, so that the road does not hang on how the content is
    // tuned: the second level costs 50, everything else more than a run brings.
    TempAssets assets;
    fs::path storeFile = assets.path() / "prefs.db";
    std::unique_ptr<ShippedRun> rig;
    std::unique_ptr<PreferencesStore> store;

    void SetUp() override {
        fs::copy(ShippedRun::assetsFolder(), assets.path(), fs::copy_options::recursive);
        replaceIn(assets.path() / "templates/ui/level-badge.json",
                  R"("price": [0, 150, 300, 500, 750, 1100, 2500, 4000, 8000, 12000])",
                  R"("price": [0, 50, 900000, 900000, 900000, 900000, 900000, 900000, 900000, 900000])");
        replaceIn(assets.path() / "templates/ui/vehicle-badge.json",
                  R"("price": [0, 1200, 500, 2500, 4000, 6000])",
                  R"("price": [0, 900000, 900000, 900000, 900000, 900000])");
    }
    void TearDown() override { quit(); }

    // Starts the game on the store file, as a launch of the executable does.
    void launch() {
        rig = std::make_unique<ShippedRun>(5, assets.path());
        store = std::make_unique<PreferencesStore>(storeFile.string(), rig->engine.log());
        rig->engine.provide(*store);
        ASSERT_TRUE(rig->start(0)) << rig->problemText();
    }
    void quit() {
        rig.reset();
        store.reset();
    }

    SceneObject* object(const std::string& path) { return rig->engine.scene().findByPath(path); }
    std::string text(const std::string& path) {
        SceneObject* o = object(path);
        auto* t = o ? o->get<Text>() : nullptr;
        return t ? t->text : "(no text)";
    }
    int total() { return store->getInt(ragride::keys::totalScore); }
    // The video plays to the end and the player closes it.
    void watchToTheEnd() {
        ASSERT_TRUE(rig->ads.covering());
        rig->frames(60 * 6);
        EXPECT_EQ(rig->ads.secondsLeft(), 0);
        rig->press(NavKey::Submit); // once earned, Enter closes it
        EXPECT_FALSE(rig->ads.covering());
    }
};

TEST_F(ShopRoad, AFirstRunIsDoubledALevelBoughtAVehicleUnlockedByVideoAndItAllLastsARestart) {
    launch();
    ASSERT_TRUE(rig->reach(1, 10));
    rig->frames(30);
    ASSERT_EQ(rig->focused(), "Canvas/Main/Play");
    EXPECT_FALSE(object("Canvas/Main/Level/LevelBadge/Dot")->activeSelf()) << "nothing to buy with 0";
    rig->press(NavKey::Submit);
    ASSERT_TRUE(rig->reach(2));

    // Level 0 to the finish: the run is banked.
    ragride::Autopilot autopilot(rig->script());
    auto* manager = rig->engine.scene().findFirst<ragride::IGameManager>();
    for (int f = 0; f < 60 * 200 && !manager->finish; ++f) {
        autopilot.beforeFrame(rig->engine);
        rig->frame();
    }
    ASSERT_TRUE(manager->finish);
    rig->script().releaseAll();
    int run = manager->curentScore;
    ASSERT_GE(run, 17) << "enough for the second level once doubled";
    EXPECT_EQ(total(), run);

    // The result table: no next level until it is bought; a video doubles the run.
    rig->frames(30);
    EXPECT_FALSE(object("Canvas/Result/Next")->activeSelf());
    EXPECT_EQ(text("Canvas/Result/Double/Value"), std::to_string(2 * run));
    ASSERT_TRUE(rig->focusOn("Canvas/Result/Double", NavKey::Up));
    rig->press(NavKey::Submit);
    watchToTheEnd();
    rig->frames(2);
    EXPECT_EQ(total(), 3 * run) << "the doubled run on top of the banked one";
    EXPECT_FALSE(object("Canvas/Result/Double")->activeSelf());
    EXPECT_EQ(text("Canvas/Result/Menu/LevelBadge/Dot"), "1") << "the second level is now affordable";

    ASSERT_TRUE(rig->focusOn("Canvas/Result/Menu", NavKey::Right));
    rig->press(NavKey::Submit);
    ASSERT_TRUE(rig->reach(1));
    rig->frames(30);
    EXPECT_EQ(text("Canvas/Score/Caption"), "Score: " + std::to_string(3 * run));
    EXPECT_EQ(text("Canvas/Main/Level/LevelBadge/Dot"), "1");
    EXPECT_FALSE(object("Canvas/Main/Vehicle/VehicleBadge/Dot")->activeSelf());

    // The second level, bought with the total.
    ASSERT_TRUE(rig->focusOn("Canvas/Main/Level", NavKey::Down));
    rig->press(NavKey::Submit);
    ASSERT_TRUE(rig->focusOn("Canvas/Levels/Cards/Card[1]/Lock", NavKey::Right));
    EXPECT_EQ(text("Canvas/Levels/Cards/Card[1]/Lock/Price"), "50");
    rig->press(NavKey::Submit);
    EXPECT_EQ(text("Canvas/Shop/Panel/Box/Question"), "Buy?");
    EXPECT_EQ(rig->focused(), "Canvas/Shop/Panel/Box/OK");
    rig->press(NavKey::Submit);
    int afterPurchase = 3 * run - 50;
    EXPECT_EQ(total(), afterPurchase);
    EXPECT_EQ(store->getInt("level2"), 1);
    EXPECT_FALSE(object("Canvas/Shop/Panel")->activeSelf());
    EXPECT_FALSE(object("Canvas/Levels/Cards/Card[1]/Lock")->activeSelf()) << "the lock is gone";
    EXPECT_EQ(text("Canvas/Score/Caption"), "Score: " + std::to_string(afterPurchase));
    rig->script().pressEscape();
    rig->frames(6);
    EXPECT_FALSE(object("Canvas/Main/Level/LevelBadge/Dot")->activeSelf())
        << "nothing left that the total covers";

    // The second vehicle, unlocked by a video watched to its end; the total stays.
    ASSERT_TRUE(rig->focusOn("Canvas/Main/Vehicle", NavKey::Down));
    rig->press(NavKey::Submit);
    ASSERT_TRUE(rig->focusOn("Canvas/Vehicles/Cards/Card[1]/Lock", NavKey::Right));
    rig->press(NavKey::Submit);
    EXPECT_EQ(text("Canvas/Shop/Panel/Box/Question"), "Watch video?");
    rig->press(NavKey::Submit);
    watchToTheEnd();
    rig->frames(2);
    EXPECT_EQ(store->getInt("vehicle2"), 1);
    EXPECT_EQ(total(), afterPurchase);
    EXPECT_FALSE(object("Canvas/Vehicles/Cards/Card[1]/Lock")->activeSelf());
    rig->script().pressEscape();
    rig->frames(6);

    // +500 for a video, closed after a moment: nothing. The button beside the menu is one of its keys'.
    rig->frames(120); // the next video loads
    ASSERT_TRUE(rig->focusOn("Canvas/Reward", NavKey::Right));
    rig->press(NavKey::Submit);
    ASSERT_TRUE(rig->ads.covering());
    rig->frames(60);
    rig->script().pressEscape();
    rig->frames(60 * 6);
    EXPECT_FALSE(rig->ads.covering());
    EXPECT_EQ(total(), afterPurchase);
    EXPECT_FALSE(object("Canvas/Reward/Notice")->activeSelf());

    // The game starts again: what was bought stays bought.
    quit();
    launch();
    ASSERT_TRUE(rig->reach(1, 10));
    rig->frames(30);
    EXPECT_EQ(total(), afterPurchase);
    EXPECT_EQ(text("Canvas/Score/Caption"), "Score: " + std::to_string(afterPurchase));
    ASSERT_TRUE(rig->focusOn("Canvas/Main/Level", NavKey::Down));
    rig->press(NavKey::Submit);
    ASSERT_TRUE(rig->focusOn("Canvas/Levels/Cards/Card[1]", NavKey::Right))
        << "the bought level is chosen like any";
    rig->press(NavKey::Submit);
    EXPECT_EQ(store->getInt(ragride::keys::chosenLevel), 1);
    EXPECT_EQ(store->getInt("vehicle2"), 1);
}

} // namespace
