/*
 * Drives the score manager and the bank frame by frame and checks their counters, texts, stored
 * settings and time scale. The manager turns its counters into a run score, the bank mirrors that
 * score and keeps the stored total, and the finish adds the one to the other a single time.
 * Preferences are read when the objects start, so a test that needs a stored value writes it
 * before building them. Further tests cover slow motion with its pause, and the grouping of digits
 * in score labels.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/Prefs.h"
#include "game/camera/Camera2DFollow.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "game/scoring/ScoreTotal.h"
#include "game/scoring/SpaceString.h"
#include "tests/support/GameFixture.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// The game scene's manager object as the scene file builds it: bank and manager side by side, the
// run texts, the result table and the buttons.
struct Scoring : ::testing::Test {
    GameFixture game;
    IGameManager* manager = nullptr;
    GameController* bank = nullptr;

    Text& label(SceneObject& parent, const char* name) { return parent.createChild(name).add<Text>(); }

    void build(bool menu = false) {
        auto root = std::make_unique<SceneObject>("GameManager");
        // Keep the bank ahead of the manager: components update in this order, and the run-score
        // test counts frames on that basis.
        bank = &root->add<GameController>();
        manager = &root->add<IGameManager>();
        manager->isMainMenu = menu;
        manager->_txttotalScore = &label(*root, "total");
        manager->_txtcurentScore = &label(*root, "run");
        manager->_txtscoreUdary = &label(*root, "hits");
        manager->_txtscorePerelomy = &label(*root, "fractures");
        manager->_txtscoreBodyParts = &label(*root, "parts");
        manager->_txtscoreInFly = &label(*root, "air");
        manager->_scoreTable = &root->createChild("table");
        manager->_btnTurn = &root->createChild("turn");
        manager->_btnPanel = &root->createChild("panel");
        manager->_btnFire = &root->createChild("fire");
        // All texts, buttons and the table are wired before the object joins the scene, because
        // the manager's set-up already hides some of them.
        game.scene().adopt(std::move(root));
        game.frames(1);
    }
};

TEST_F(Scoring, RunScoreAndTextsFollowTheCountersWithAirPointsOneFrameLate) {
    build();
    manager->scoreUdary = 5;
    manager->scorePerelomy = 7;
    manager->scoreBodyParts = 3;
    manager->flyTime = 2.5f;
    game.frames(1);
    // Hits and fractures count one point each and a body part four, so 3 parts give 12 and the
    // first sum is 24. Air time is worth 30 a second: 2.5 s add 75 in the next frame, which makes
    // 99.
    EXPECT_EQ(manager->curentScore, 5 + 12 + 7) << "the air points arrive a frame later";
    game.frames(1);
    EXPECT_EQ(manager->curentScore, 5 + 12 + 7 + 75);
    EXPECT_EQ(manager->_txtscoreBodyParts->text, "12 (3 parts)");
    EXPECT_EQ(manager->_txtscoreInFly->text, "75 (2 sec.)");
    EXPECT_EQ(manager->_txtcurentScore->text, "99");
    game.frames(1); // the bank, listed before the manager, mirrors the score a frame later
    EXPECT_EQ(bank->currentScore, 99);

    manager->scoreBodyParts = 0;
    manager->flyTime = 0.99f;
    // 0.99 s of air is 29.7 points, shown as 29, and the seconds show as 0: both are cut down, not
    // rounded.
    game.frames(2);
    EXPECT_EQ(manager->_txtscoreBodyParts->text, "0 (0 parts)");
    EXPECT_EQ(manager->_txtscoreInFly->text, "29 (0 sec.)");
}

TEST_F(Scoring, SetUpStoresTheDefaultSlowMotionAndHidesTheResultTable) {
    build();
    EXPECT_EQ(game.prefs.getFloat(keys::slowMotionStrength), 1.7f);
    EXPECT_FALSE(manager->_scoreTable->activeSelf());
    EXPECT_FALSE(manager->_btnTurn->activeSelf());
    EXPECT_FALSE(manager->_btnFire->activeSelf());
    EXPECT_TRUE(manager->_btnPanel->activeSelf());
    // The buttons follow `play`: the turn button appears and the panel button goes once a run
    // starts.
    manager->play = true;
    game.frames(1);
    EXPECT_TRUE(manager->_btnTurn->activeSelf());
    EXPECT_FALSE(manager->_btnPanel->activeSelf());
}

TEST_F(Scoring, SlowMotionRunsHalfASecondOfGameTimeAndIsNotExtended) {
    build();
    manager->PlaySlowMo();
    game.frames(1);
    // The scale is 2 minus the stored strength, here 2 - 1.7 = 0.3. The physics step shrinks by
    // the same factor, 0.02 * 0.3 = 0.006, so the number of steps per real second stays the same.
    EXPECT_FLOAT_EQ(game.time().timeScale, 0.3f);
    EXPECT_FLOAT_EQ(game.time().fixedStep, 0.006f);

    double realStart = game.time().realTime;
    game.frames(50);       // 0.83 s of real time, 0.25 s of game time
    manager->PlaySlowMo(); // a second knock-out neither extends nor restarts it
    // The 5 s bound makes a slow motion that never ends fail the test instead of hanging it.
    while (manager->slowMo && game.time().realTime - realStart < 5)
        game.frames(1);
    // Half a second of game time at scale 0.3 lasts 1.67 s of real time. Had the second call
    // restarted the wait at 0.83 s, the end would come near 2.5 s, far outside the tolerance.
    EXPECT_NEAR(game.time().realTime - realStart, 0.5 / 0.3, 0.05);
    // The flag has just dropped; one more frame lets the normal scale and step come back.
    game.frames(1);
    EXPECT_FLOAT_EQ(game.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(game.time().fixedStep, 0.02f);
}

TEST_F(Scoring, PauseFreezesSlowMotionAndTheMenuNeverSlowsDown) {
    build();
    manager->PlaySlowMo();
    game.frames(2);
    manager->OnPause(true);
    game.frames(1);
    EXPECT_EQ(game.time().timeScale, 0.0f);
    // 300 frames are about 5 s of real time, three times what the slow motion would need if the
    // pause did not hold it.
    game.frames(300);
    EXPECT_TRUE(manager->slowMo) << "the slow-motion wait does not advance while paused";
    manager->OnPause(false);
    game.frames(1);
    EXPECT_FLOAT_EQ(game.time().timeScale, 0.3f);
}

TEST_F(Scoring, SlowMotionStrengthComesFromTheStore) {
    struct Case {
        float stored, scale;
    };
    // A strength of 2 or more would stop or reverse time: it is held at 1.95.
    for (Case c : {Case{1.0f, 1.0f}, Case{1.5f, 0.5f}, Case{1.7f, 0.3f}, Case{2.0f, 0.05f}, Case{2.5f, 0.05f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.3f}}) {
        // Each case needs its own fixture, because the strength has to be in the store before the
        // manager starts. A strength of 1.5 gives 2 - 1.5 = 0.5, while NaN ends up at 0.3, the
        // same as the default 1.7.
        GameFixture fresh;
        fresh.prefs.setFloat(keys::slowMotionStrength, c.stored);
        auto& m = fresh.scene().createObject("m").add<IGameManager>();
        fresh.frames(1);
        m.PlaySlowMo();
        fresh.frames(1);
        EXPECT_NEAR(fresh.time().timeScale, c.scale, 1e-6) << c.stored;
        EXPECT_NEAR(fresh.time().fixedStep, 0.02f * c.scale, 1e-7) << c.stored;
    }
}

TEST_F(Scoring, TheMenuManagerKeepsNormalTime) {
    build(true);
    manager->PlaySlowMo();
    game.frames(200);
    EXPECT_EQ(game.time().timeScale, 1.0f);
    EXPECT_EQ(game.time().fixedStep, 0.02f);
}

TEST_F(Scoring, TheFinishBanksOnceAndFreezesTheRunScore) {
    // Stored before build() so that the bank starts from 1000; the run's 40 points then make 1040.
    game.prefs.setInt(keys::totalScore, 1000);
    build();
    EXPECT_EQ(bank->totalScore, 1000);
    EXPECT_EQ(manager->totalScore, 1000);
    manager->scoreUdary = 40;
    game.frames(2);
    // The first call banks and sets `finish`; the second must leave the total alone, or it would
    // read 1080.
    bankRunAtFinish(game.scene());
    bankRunAtFinish(game.scene()); // a second entry, or a second collider of the vehicle
    EXPECT_EQ(bank->totalScore, 1040);
    EXPECT_EQ(game.prefs.getInt(keys::totalScore), 1040);
    EXPECT_TRUE(manager->finish);
    EXPECT_TRUE(manager->_scoreTable->activeSelf());

    manager->scoreUdary = 500; // bones still hit things after the finish
    bank->totalScore = 2080;   // a rewarded doubling
    // The run score stays at 40 although the hit counter moved on, while the total text still
    // follows the bank.
    game.frames(2);
    EXPECT_EQ(manager->curentScore, 40);
    EXPECT_EQ(manager->_txtcurentScore->text, "40");
    EXPECT_EQ(manager->_txttotalScore->text, "2080");
}

TEST_F(Scoring, AZeroRunStillBanksAndTheBloodSettingIsRead) {
    game.prefs.setInt(keys::blood, 0);
    build();
    EXPECT_FALSE(bank->onBlood);
    // With no points to add, the finish must still be marked, since the rest of the game state
    // hangs on that flag.
    bankRunAtFinish(game.scene());
    EXPECT_TRUE(manager->finish);
    EXPECT_EQ(game.prefs.getInt(keys::totalScore), 0);

    GameFixture other;
    other.prefs.setInt(keys::blood, 2); // neither on nor off: the scene's value stays
    auto& b = other.scene().createObject("b").add<GameController>();
    b.onBlood = true;
    other.frames(1);
    EXPECT_TRUE(b.onBlood);
}

TEST(SpaceString, GroupsDigitsInThreesFromTheRight) {
    struct Case {
        const char *in, *out;
    };
    // Groups are counted from the right, so 1234567 splits into 1, 234 and 567. A length divisible
    // by three, as in 123456, must not produce a leading space.
    for (Case c : {Case{"", ""}, Case{"7", "7"}, Case{"999", "999"}, Case{"1000", "1 000"},
                   Case{"123456", "123 456"}, Case{"1234567", "1 234 567"}, Case{"1000000", "1 000 000"}}) {
        EXPECT_EQ(SpaceString(c.in), c.out) << c.in;
    }
}

TEST(ScoreTotalLabel, ShowsTheGroupedTotalOrRunScore) {
    GameFixture game;
    game.prefs.setInt(keys::totalScore, 1234567);
    auto& root = game.scene().createObject("bank");
    root.add<GameController>();
    auto& label = root.createChild("total").add<Text>();
    label.object().add<ScoreTotal>();
    auto& runLabel = root.createChild("run").add<Text>();
    // This switch makes the label show the bank's run score instead of the stored total, hence 0
    // while nothing has been scored.
    runLabel.object().add<ScoreTotal>().isCurrentScore = true;
    game.frames(2);
    EXPECT_EQ(label.text, "1 234 567");
    EXPECT_EQ(runLabel.text, "0");
}

} // namespace
