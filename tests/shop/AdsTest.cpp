// The advertising facade over the stand-in SDK: its start with the stored consent, one video kept
// loaded, show requests and their rewards, the failures of every kind, and the video covering the
// screen, on the real engine with a store in memory.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/Prefs.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "tests/shop/AdsGame.h"
#include "tests/support/PresentedGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

TEST(Ads, StartsTheSdkWithTheStoredConsentIfAnyThenItsKeyThenTheSevenHandlersThenALoad) {
    // The initialised handler has to be in place before initializeSdk, and the load comes last so
    // that its outcome finds the rewarded handlers registered.
    const std::vector<std::string> start = {"setSdkInitializedHandler",
                                            "setSdkKey",
                                            "initializeSdk",
                                            "addRewardedLoadedHandler",
                                            "addRewardedLoadFailedHandler",
                                            "addRewardedDisplayFailedHandler",
                                            "addRewardedDisplayedHandler",
                                            "addRewardedClickedHandler",
                                            "addRewardedHiddenHandler",
                                            "addRewardedRewardHandler",
                                            "loadRewardedAd"};
    struct Case {
        std::optional<int> stored;
        std::optional<bool> consent; // what the SDK is told
    };
    // No stored answer means that the SDK is told nothing, which differs from a stored 0, a
    // refusal. Any other number is consent: with 7 stored, setHasUserConsent comes ahead of the
    // eleven usual calls and the SDK holds true.
    for (Case c : {Case{std::nullopt, std::nullopt}, Case{0, false}, Case{1, true}, Case{7, true}}) {
        AdsGame game;
        // Stored before facade() is called, because the frame run in there is what starts the
        // facade and makes it read the answer.
        if (c.stored) game.prefs.setInt(keys::consentAnswer, *c.stored);
        Ads& ads = game.facade();
        std::vector<std::string> expected = start;
        if (c.stored) expected.insert(expected.begin(), "setHasUserConsent");
        EXPECT_EQ(game.sdk.calls(), expected) << c.stored.value_or(-1);
        EXPECT_EQ(game.sdk.consent(), c.consent);
        EXPECT_EQ(ads.consentValue, c.consent.value_or(false));
        EXPECT_TRUE(game.sdk.keyAccepted()) << "the build's key has the key's form";
        EXPECT_EQ(ads.rewardedAdUnitId.size(), 16u);
        EXPECT_TRUE(game.untilReady()) << "one video is loaded at the start";
    }
}

TEST(Ads, TheFirstRequestWithoutAFacadeMakesOneAndShowsNothingYet) {
    AdsGame game;
    int rewards = 0;
    Ads& made = Ads::Instance(game.scene());
    // Instance() creates the object at once, but its start waits for a frame, so no load has been
    // asked for and this request cannot be served.
    made.ShowRewardedVideo("", [&] { ++rewards; });
    EXPECT_EQ(made.object().name, "Ads");
    EXPECT_EQ(game.lines,
              std::vector<std::string>{"Could not locate an Ads object. Ads was generated automatically."});
    EXPECT_FALSE(game.sdk.covering()) << "nothing is loaded before the facade has started";
    EXPECT_EQ(&Ads::Instance(game.scene()), &made);
    EXPECT_EQ(game.lines.size(), 1u) << "made once";

    ASSERT_TRUE(game.untilReady());
    made.ShowRewardedVideo("", [&] { ++rewards; });
    EXPECT_TRUE(game.sdk.covering());
    game.watch();
    // One and not two: the request made too early was dropped, not kept until a video was there.
    EXPECT_EQ(rewards, 1);
}

TEST(Ads, ASecondFacadeInALaterSceneRemovesItselfAndTheFirstKeepsItsVideoAndHandlers) {
    AdsGame game;
    // Every scene built here brings a facade of its own, so loading scene 1 puts a second one
    // beside the first, which lives on across the change.
    game.build = [](Scene& scene, int) { scene.createObject("Ads").add<Ads>(); };
    game.engine.loadSceneNow(0);
    game.frames(1);
    Ads* first = game.scene().findFirst<Ads>();
    ASSERT_TRUE(game.untilReady());
    // Taken once the first video is loaded, so any call added by the second facade's start would
    // change the count.
    std::size_t callsBefore = game.sdk.calls().size();

    game.engine.loadScene(1);
    game.frames(3);
    ASSERT_EQ(game.scene().index(), 1);
    std::vector<Ads*> all = game.scene().findAll<Ads>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(&Ads::Instance(game.scene()), first);
    EXPECT_EQ(game.sdk.calls().size(), callsBefore) << "the newcomer never started the SDK again";

    int rewards = 0;
    first->ShowRewardedVideo("", [&] { ++rewards; });
    ASSERT_TRUE(game.sdk.covering()) << "the video loaded in the first scene is still there";
    game.watch();
    EXPECT_EQ(rewards, 1);
}

TEST(Ads, ARequestWhileNothingIsReadyShowsNothingAndKeepsTheLastReward) {
    AdsGame game;
    Ads& ads = game.facade();
    ASSERT_TRUE(game.untilReady());
    int first = 0, second = 0;
    ads.ShowRewardedVideo("hghgh", [&] { ++first; });
    game.watch();
    ASSERT_EQ(first, 1);

    // Closed a moment ago: the next one is still loading.
    ads.ShowRewardedVideo("", [&] { ++second; });
    EXPECT_EQ(ads.currentPlacement, "");
    EXPECT_FALSE(game.sdk.covering());
    // A second of frames is far more than the 0.1 seconds a load takes, so the next video is ready
    // by the end and a request that had been queued would have shown.
    game.frames(60);
    EXPECT_EQ(second, 0);
    // Calling the stored reward by hand tells whose it is: the first counter goes from 1 to 2
    // while the second stays at 0.
    ads.rewardedVideoCallback();
    EXPECT_EQ(first, 2) << "the reward stored is still the first request's";
}

TEST(Ads, ClosingTheVideoEarlyEarnsNothingAndTheNextVideoLoads) {
    AdsGame game;
    Ads& ads = game.facade();
    ASSERT_TRUE(game.untilReady());
    int rewards = 0;
    ads.ShowRewardedVideo("", [&] { ++rewards; });
    // Ten frames are about 0.17 seconds of a half-second video, so the close falls well before the
    // end.
    game.frames(10);
    ASSERT_GT(game.sdk.secondsLeft(), 0);
    game.sdk.closeVideo();
    // These frames run past the moment the video would have ended, so a reward that came late,
    // despite the close, would be counted too.
    game.frames(40);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(game.untilReady()) << "a closed video is followed by a fresh load";
}

TEST(Ads, ARewardThatFailsIsLoggedWithItsReasonAndTheGameGoesOn) {
    AdsGame game;
    Ads& ads = game.facade();
    ASSERT_TRUE(game.untilReady());
    int tries = 0;
    ads.ShowRewardedVideo("", [&] {
        ++tries;
        // The exception must be caught on its way out of the reward; if it escaped, it would leave
        // through game.watch() and end the test there.
        throw std::runtime_error("the bank is gone");
    });
    game.watch();
    EXPECT_EQ(tries, 1);
    ASSERT_FALSE(game.lines.empty());
    EXPECT_NE(game.lines.back().find("the bank is gone"), std::string::npos) << game.lines.back();
    EXPECT_TRUE(game.errors.empty()) << "only a failed show is an error line";
    EXPECT_TRUE(ads.rewardedVideoCallback) << "the reward stays stored";
    EXPECT_TRUE(game.untilReady());
}

TEST(Ads, EveryKindOfSdkFailureGrantsNothingAndOnlyAFailedShowIsAnError) {
    struct Case {
        AdsBehaviour behaviour;
        bool ready;        // a video is ready after a while
        bool errorLine;    // "Failed to Show Rewarded"
        // DisplayFails reaches 2 because a failed show is followed by a fresh load, as a closed
        // video is. The others stay at the one load made at the start.
        int loadsAfterTry; // loads asked by then: a failed load is not retried
    };
    for (Case c :
         {Case{AdsBehaviour::LoadFails, false, false, 1}, Case{AdsBehaviour::NeverReady, false, false, 1},
          Case{AdsBehaviour::DisplayFails, true, false, 2}, Case{AdsBehaviour::Broken, false, true, 1}}) {
        std::string name = adsBehaviourName(c.behaviour);
        AdsGame game(quickAds(c.behaviour));
        Ads& ads = game.facade();
        // Half a second, well over the load time, so a video that is not ready by now is not
        // merely late.
        game.frames(30);
        int rewards = 0;
        ads.ShowRewardedVideo("", [&] { ++rewards; });
        game.frames(60);
        EXPECT_FALSE(game.sdk.covering()) << name;
        EXPECT_EQ(rewards, 0) << name;
        // A video that was ready but failed to display leaves no error line; only the Broken case
        // does.
        EXPECT_EQ(game.errors, c.errorLine ? std::vector<std::string>{"Failed to Show Rewarded"}
                                           : std::vector<std::string>{})
            << name;
        auto loads = std::count(game.sdk.calls().begin(), game.sdk.calls().end(), "loadRewardedAd");
        EXPECT_EQ(loads, c.loadsAfterTry) << name;
        if (c.behaviour != AdsBehaviour::Broken) {
            EXPECT_EQ(game.sdk.isRewardedAdReady(ads.rewardedAdUnitId), c.ready) << name;
        }
    }
}

TEST(AdsVideo, CoversTheScreenAndTakesEveryInputUntilItsCloseButtonIsPressed) {
    PresentedGame game(1280, 720);
    PreferencesStore store(":memory:", game.engine.log());
    // Provided before the facade exists, since its start looks up the stored consent.
    game.engine.provide(store);
    AdsSdk sdk(quickAds());
    // The UI is passed here, where AdsGame passes null: this test needs the video drawn and able
    // to take input.
    attachAds(game.engine, game.loop, sdk, &game.ui());
    auto& canvas = game.scene().createObject("Canvas");
    canvas.add<UiCanvas>();
    auto& under = game.scene().createObject("Under", &canvas);
    auto& rect = under.add<UiRect>();
    // Anchored to opposite corners with no extra size, the button fills the screen, so a click
    // anywhere would reach it if the video did not take it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.size = {0, 0};
    auto& button = under.add<Button>();
    int clicks = 0;
    button.clicked.add([&] { ++clicks; });
    Ads& ads = game.scene().createObject("Ads").add<Ads>();
    for (int i = 0; i < 30; ++i)
        game.frames(1);
    int rewards = 0;
    ads.ShowRewardedVideo("", [&] { ++rewards; });

    game.frames(1);
    game.script().click({640, 360}); // on the advertisement, over the button
    game.script().hold("Jump");
    game.frames(2);
    EXPECT_EQ(clicks, 0) << "the game under the video gets no click";
    EXPECT_FALSE(game.input().held("Jump")) << "nor a held key";
    Pixels px = game.draw();
    EXPECT_LT(px.at(20, 700).r, 0.15f) << "the video fills the screen";

    game.script().click({1220, 60}); // its close button, top right
    game.frames(2);
    EXPECT_FALSE(sdk.covering());
    EXPECT_EQ(rewards, 0) << "closed before the end";
    game.script().click({640, 360});
    game.frames(2);
    // The same click at the same place now counts, which shows that the button was in reach before
    // and that only the video held the first click back.
    EXPECT_EQ(clicks, 1) << "the game has its input back";
    // The store and the SDK are declared after the game and so destroyed before it; the engine is
    // shut down here while both are still alive.
    game.engine.shutdown();
}

} // namespace
