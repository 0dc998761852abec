// The SDK starters on the stand-in SDKs, and the analytics hook: when each SDK is called, what
// survives a scene load, and what the visibility callback does to the game's clock.
#include <gtest/gtest.h>

#include "game/Prefs.h"
#include "game/services/Analytics.h"
#include "game/services/AttributionStarter.h"
#include "game/services/SocialSdkStarter.h"
#include "platform/runtime/Presentation.h"
#include "tests/support/ServicesGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

TEST(SocialSdkStarter, InitialisesOnceThenReportsEachActivation) {
    ServicesGame g;
    SocialSdk& sdk = g.services.social;
    g.scene().createObject("Social").add<SocialSdkStarter>();
    EXPECT_EQ(sdk.activations(), 0); // initialising finishes on the main thread, in a later frame
    g.game.frames(1);
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_EQ(sdk.activations(), 1);

    // It stays through scene loads; a starter created once the SDK runs reports straight away.
    g.game.engine.loadScene(1);
    g.game.frames(1);
    EXPECT_NE(g.scene().findFirst<SocialSdkStarter>(), nullptr);
    g.scene().createObject("Another").add<SocialSdkStarter>();
    EXPECT_EQ(sdk.activations(), 2);
}

TEST(SocialSdkStarter, AFailedInitialisationIsLoggedAndNotRetried) {
    ServicesGame g;
    g.services.social.failInit = true;
    g.scene().createObject("Social").add<SocialSdkStarter>();
    g.game.frames(3);
    EXPECT_EQ(g.services.social.activations(), 0);
    ASSERT_EQ(g.log.size(), 1u);
    EXPECT_NE(g.log[0].find("social network SDK"), std::string::npos);
}

TEST(SocialSdkStarter, TheSdksScreenStopsTheClockWhateverSlowMotionSetAndShowingRestartsIt) {
    ServicesGame g;
    g.scene().createObject("Social").add<SocialSdkStarter>();
    g.game.frames(1);
    g.game.time().setTimeScale(0.3f); // slow motion
    g.services.social.coverScreen(true);
    EXPECT_EQ(g.game.time().timeScale, 0.0f);
    double before = g.game.time().time;
    g.game.frames(5);
    EXPECT_EQ(g.game.time().time, before);
    g.services.social.coverScreen(false);
    EXPECT_EQ(g.game.time().timeScale, 1.0f);

    // A callback that arrives after the starter is gone is dropped.
    g.game.engine.shutdown();
    g.services.social.coverScreen(true);
    EXPECT_EQ(g.game.time().timeScale, 1.0f);
}

// Back from the background is the window regaining the focus, which reaches the scene as the input
// frame's focus change: driven here through the presentation's scripted input, as a replay would.
TEST(AttributionStarter, ConnectsAtTheStartAndOnEveryReturnFromTheBackground) {
    TestGame game;
    OutsideServices services;
    services.attach(game.engine, game.loop);
    PresentationSettings settings; // no output: headless
    std::string error;
    auto presentation = Presentation::create(game.engine, game.loop, settings, error);
    ASSERT_TRUE(presentation) << error;
    game.scene().createObject("Attribution").add<AttributionStarter>();
    game.frames(1);
    EXPECT_EQ(services.attribution.connections(), 1);

    for (int i = 0; i < 3; ++i) {
        presentation->script().setFocus(AppFocus::Lost);
        game.frames(2);
        presentation->script().setFocus(AppFocus::Regained);
        game.frames(2);
        if (i == 1) {
            game.engine.loadScene(1); // it stays through scene loads
            game.frames(1);
        }
    }
    EXPECT_EQ(services.attribution.connections(), 4);
    // Every connection is made with the build's one key.
    EXPECT_EQ(services.attribution.getInstance("PLACEHOLDER000000000000000000000").connections(), 4);
    game.engine.shutdown();
}

TEST(Analytics, TheGameSceneReportsTheStoredLevelFromOne) {
    struct Case {
        int scene;
        std::optional<int> stored;
        int style;
        int level;
        std::string styleName;
    };
    for (const Case& c : std::vector<Case>{
             {2, std::nullopt, 0, 1, "Classic"},
             {2, 4, 1, 5, "Retro"},
             {2, 4, 7, 5, "unchanged"},
             {1, 4, 0, 0, "unchanged"},
         }) {
        ServicesGame g;
        if (c.stored) g.prefs().setInt(keys::chosenLevel, *c.stored);
        Analytics* hook = nullptr;
        g.game.build = [&](Scene& scene, int) {
            hook = &scene.createObject("Analytics").add<Analytics>();
            hook->_style = c.style;
            hook->_styleName = "unchanged";
        };
        g.game.engine.loadSceneNow(c.scene);
        g.game.frames(1);
        EXPECT_EQ(hook->_level, c.level);
        EXPECT_EQ(hook->_styleName, c.styleName);
    }
}
