// The unlock shop and the reward buttons: lock buttons bought with the total or a video, the shared
// confirmation panel, the badges, +500 and the doubled run, on the real engine with the store in a
// temporary file and the advertising stand-in.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/Prefs.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "game/shop/ButtonLevel.h"
#include "game/shop/BuyLevel.h"
#include "game/shop/PushLevel.h"
#include "game/shop/PushVehicle.h"
#include "game/shop/RewardedBtn.h"
#include "game/shop/RewardedDouble.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/shop/AdsGame.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// A scene with a score bank, the confirmation panel, the facade, and shop items added by the test.
struct ShopGame : AdsGame {
    // Declared ahead of the store, whose file lies in it: members are destroyed in reverse, so the
    // store goes before its folder does.
    TempAssets folder;
    PreferencesStore store{(folder.path() / "prefs.db").string(), engine.log()};
    GameController* bank = nullptr;
    SceneObject* panel = nullptr;
    Text* question = nullptr;
    Button* ok = nullptr;

    // Plain pointers into the scene, which owns the objects; they hold only as long as that scene
    // is loaded.
    struct Item {
        Button* select;
        ButtonLevel* lock;
        SceneObject* glow;
    };

    explicit ShopGame(std::optional<int> total = std::nullopt) {
        // Puts the store in the temporary file in place, and the total into it, before the bank is
        // created, so the bank finds both. Without a total the key stays absent, which is not the
        // same as a stored 0.
        engine.provide(store);
        if (total) store.setInt(keys::totalScore, *total);
        bank = &scene().createObject("GameManager").add<GameController>();
        auto& shop = scene().createObject("Shop");
        auto& buy = shop.add<BuyLevel>();
        panel = &shop.createChild("Panel");
        question = &panel->createChild("Question").add<Text>();
        ok = &panel->createChild("OK").add<Button>();
        buy._okBuy = ok;
        buy._noBuy = &panel->createChild("Cancel").add<Button>();
        buy._panelBuy = panel;
        // Hidden only once it is built and wired, so each test starts with a closed panel that
        // ConfirmBuy has to open.
        panel->setActive(false);
        scene().createObject("Ads").add<Ads>();
    }
    // The store is a member here and is gone before the base destructor runs, so the shutdown
    // there would come too late. The engine is therefore shut down twice, and the second call must
    // do no harm.
    ~ShopGame() { engine.shutdown(); }

    // A select button with its lock, as the choosers lay them out.
    Item item(const std::string& key, int price, int state = 0) {
        auto& card = scene().createObject("Card " + key);
        auto& select = card.add<Button>();
        auto& lockObject = card.createChild("Lock");
        lockObject.add<Button>();
        auto& lock = lockObject.add<ButtonLevel>();
        lock.Name = key;
        lock.price = price;
        lock.state = state;
        lockObject.createChild("Price").add<Text>();
        auto& glow = lockObject.createChild("Glow");
        glow.add<Animator>();
        return {&select, &lock, &glow};
    }
    // Keeps a key that was never written apart from one holding 0, which getInt alone would not
    // show.
    std::optional<int> stored(const char* key) const {
        return store.hasKey(key) ? std::optional<int>(store.getInt(key)) : std::nullopt;
    }
    // Opens the panel for the item and presses OK, then lets a frame pass.
    void confirm(const Item& i) {
        i.lock->ConfirmBuy();
        ok->click();
        frames(1);
    }
};

TEST(Shop, ATotalEqualToThePriceBuysTheItemDownToZeroAndOneBelowOffersAVideoThatUnlocksItFree) {
    struct Case {
        int total;
        bool enough;
    };
    // The two sides of the limit: 300 against a price of 300 buys and leaves 0, while 299 falls
    // one short, so the item comes by video and the 299 stay.
    for (Case c : {Case{300, true}, Case{299, false}}) {
        ShopGame game(c.total);
        auto level = game.item("level2", 300);
        game.frames(2);
        EXPECT_FALSE(level.select->interactable) << "a locked item cannot be chosen";
        EXPECT_EQ(level.lock->_txt->text, "300");
        EXPECT_EQ(level.lock->isEnoughMoney, c.enough);
        EXPECT_EQ(level.glow->activeSelf(), c.enough)
            << "the highlight shows while the total covers the price";
        // Waited for in both cases, though only the second needs it, so the paths differ in
        // nothing but the total.
        ASSERT_TRUE(game.untilReady());

        level.lock->ConfirmBuy();
        EXPECT_TRUE(game.panel->activeSelf());
        EXPECT_EQ(game.question->text, c.enough ? "Buy?" : "Watch video?");
        game.ok->click();
        if (!c.enough) {
            EXPECT_TRUE(game.sdk.covering()) << "OK shows the video";
            game.watch();
        }
        game.frames(1);
        EXPECT_EQ(game.stored("level2"), 1);
        int left = c.enough ? 0 : c.total;
        EXPECT_EQ(game.bank->totalScore, left);
        // The total is checked in the bank and in the file, because a purchase has to bring both
        // to the same figure.
        EXPECT_EQ(game.stored(keys::totalScore), left);
        EXPECT_TRUE(level.select->interactable);
        EXPECT_FALSE(level.lock->object().activeSelf()) << "the lock goes";
        EXPECT_FALSE(game.panel->activeSelf());
        EXPECT_EQ(game.stored(keys::highestFigureButton), c.enough ? std::optional<int>(1) : std::nullopt)
            << "only a purchase with the total opens figure buttons";
    }
}

TEST(Shop, TheFigureButtonsOpenedAreThoseOfTheLatestPurchaseWithTheTotal) {
    // A total far above the three prices, so no purchase here can fail for want of money.
    ShopGame game(100000);
    auto level2 = game.item("level2", 100), level4 = game.item("level4", 100),
         level6 = game.item("level6", 100);
    game.frames(2);
    game.confirm(level6);
    EXPECT_EQ(game.stored(keys::highestFigureButton), 3);
    game.confirm(level2);
    // level6 stored 3 and the later level2 stores 1, so the value can go down; code reading it
    // must not take it for the highest ever reached.
    EXPECT_EQ(game.stored(keys::highestFigureButton), 1) << "overwritten, not raised";
    // Called directly, in place of the reward that a watched video would bring, so no
    // advertisement has to load.
    level4.lock->BuyToWatch();
    EXPECT_EQ(game.stored(keys::highestFigureButton), 1) << "a video leaves it alone";
    EXPECT_EQ(game.stored("level4"), 1);
}

TEST(Shop, AStoredPurchaseOpensTheItemAtSetUpAndTheLockIsGoneOnTheFirstFrame) {
    ShopGame game(0);
    // Written before the item is created, so its set-up already finds the purchase.
    game.store.setInt("vehicle2", 1);
    auto bought = game.item("vehicle2", 500);
    // Nothing is stored for this one: the state from the scene is enough to open it.
    auto given = game.item("vehicle3", 500, 1); // the scene starts it bought
    auto locked = game.item("vehicle4", 500);
    game.frames(1);
    EXPECT_TRUE(bought.select->interactable);
    EXPECT_TRUE(given.select->interactable);
    EXPECT_FALSE(locked.select->interactable);
    EXPECT_FALSE(bought.lock->object().activeSelf());
    EXPECT_FALSE(given.lock->object().activeSelf());
    EXPECT_TRUE(locked.lock->object().activeSelf());
}

TEST(Shop, TheSharedOkBuysOnlyWhatTheLatestPanelAskedAndAStalePanelCannotOverspend) {
    ShopGame game(300);
    auto a = game.item("level2", 200), b = game.item("level3", 200);
    game.frames(2);
    // Both panels are asked for before OK is pressed. At 200 each, a total of 300 pays for one
    // only, so if the first purchase were still bound to OK, it would compete with the second for
    // the same money.
    a.lock->ConfirmBuy();
    b.lock->ConfirmBuy();
    EXPECT_EQ(game.question->text, "Buy?");
    game.ok->click();
    game.frames(1);
    EXPECT_EQ(game.stored("level3"), 1);
    EXPECT_FALSE(game.stored("level2")) << "the earlier panel's purchase was taken off the OK button";
    EXPECT_EQ(game.bank->totalScore, 100);

    // "Buy?" was asked while the total still covered the price; it does not any more.
    game.bank->totalScore = 300;
    a.lock->ConfirmBuy();
    // Lowered between the question and the press: the price of 200 must be compared with the total
    // again when OK is pressed, or the bank would end at -100.
    game.bank->totalScore = 100;
    game.ok->click();
    game.frames(1);
    EXPECT_FALSE(game.stored("level2"));
    EXPECT_EQ(game.bank->totalScore, 100);
    EXPECT_TRUE(game.panel->activeSelf()) << "the panel stays open";
    EXPECT_TRUE(a.lock->object().activeSelf());
}

TEST(Shop, APurchaseOrARewardTheFileRefusesChangesNothingAtAll) {
    ShopGame game(500);
    auto level = game.item("level2", 300);
    auto& reward = game.scene().createObject("Reward").add<RewardedBtn>();
    game.frames(2);
    // Another program holds the store's file: the item and the lowered total go together or not at all.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(game.store.path().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write of its own, so the
    // store's writes are refused until the rollback below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Had it gone through, the total would be 500 - 300 = 200 and level2 would be stored. Neither
    // may happen without the other.
    game.confirm(level);
    reward.RewardToWatch(); // a total that is not kept is not shown either
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(game.stored("level2"));
    EXPECT_EQ(game.stored(keys::totalScore), 500);
    // Checked apart from the file, because a bank that lowered or raised its total before the
    // write failed would show a figure that was never stored.
    EXPECT_EQ(game.bank->totalScore, 500) << "the total shown is the total stored";
    EXPECT_FALSE(level.select->interactable);
    EXPECT_TRUE(level.lock->object().activeSelf());

    // The refused purchase is still bound to OK, so a second press completes it without asking
    // again: 500 - 300 leaves 200.
    game.ok->click(); // the file is free again
    game.frames(1);
    EXPECT_EQ(game.stored("level2"), 1);
    EXPECT_EQ(game.stored(keys::totalScore), 200);
}

TEST(Shop, ABadgeCountsTheLockedItemsTheStoredTotalCoversAndFollowsPurchases) {
    {
        ShopGame game(300);
        game.store.setInt("level1", 1);
        auto& badge = game.scene().createObject("Badge").add<PushLevel>();
        auto& dot = badge.object().createChild("Dot");
        auto& count = dot.add<Text>();
        badge._push = &dot;
        // Prices go by position, the first for level1. With 300 stored, level1 is bought, level2
        // at 300 is just covered and level3 at 900 is not, which makes one.
        badge.price = {100, 300, 900};
        game.frames(1);
        EXPECT_EQ(badge._avaliable, 1) << "level1 is bought, level3 too dear";
        EXPECT_TRUE(dot.activeSelf());
        EXPECT_EQ(count.text, "1");

        auto level2 = game.item("level2", 300);
        game.frames(1);
        game.confirm(level2);
        // level2 is bought and nothing is left of the 300, so level3 is out of reach and the count
        // drops from 1 to 0.
        EXPECT_EQ(badge._avaliable, 0) << "recounted after the purchase";
        EXPECT_FALSE(dot.activeSelf());

        // Hidden with its panel while the total grew: it counts again when it is back.
        badge.object().setActive(false);
        // Written straight to the store, past the bank, so nothing tells the hidden badge of it.
        // Only a fresh count from the stored total can find level3 at 900.
        game.store.setInt(keys::totalScore, 900);
        game.frames(1);
        badge.object().setActive(true);
        // No frame runs between switching the badge on and this check, so the recount has to
        // happen during the activation itself.
        EXPECT_EQ(badge._avaliable, 1);
        EXPECT_EQ(count.text, "1");
    }
    {
        // An absent total must count as covering none of the prices.
        ShopGame game; // no stored total
        auto& badge = game.scene().createObject("Badge").add<PushVehicle>();
        auto& dot = badge.object().createChild("Dot");
        badge._push = &dot;
        badge.price = {100, 300, 900};
        game.frames(1);
        EXPECT_EQ(badge._avaliable, 0);
        EXPECT_FALSE(dot.activeSelf());
    }
    {
        ShopGame game(50);
        auto& badge = game.scene().createObject("Badge").add<PushVehicle>();
        // Both prices are within the total of 50, so a count that took in the first vehicle would
        // give 2. No dot is set here, and the badge has to manage without one.
        badge.price = {0, 40}; // the first vehicle is free from the start: never one to buy
        game.frames(1);
        EXPECT_EQ(badge._avaliable, 1);
    }
}

TEST(RewardButtons, AVideoAdds500InMemoryAndInTheStoreAndShowsTheNotice) {
    ShopGame game(1000);
    auto& button = game.scene().createObject("Reward");
    auto& reward = button.add<RewardedBtn>();
    auto& notice = button.createChild("Notice");
    notice.setActive(false);
    reward._txt_rewarded = &notice;
    auto& badge = game.scene().createObject("Badge").add<PushVehicle>();
    // The price of 1200 lies between the total before the reward, 1000, and after it, 1500, so the
    // badge changes only if it counts again once the reward is paid.
    badge.price = {0, 1200};
    game.frames(1);
    EXPECT_EQ(badge._avaliable, 0);

    // This request is dropped and not kept for later; otherwise the total would end at 2000
    // instead of 1500.
    reward.ShowRewarded_video(); // nothing is loaded yet
    EXPECT_FALSE(game.sdk.covering());
    game.frames(1);
    EXPECT_EQ(game.bank->totalScore, 1000) << "nothing granted without a video";

    ASSERT_TRUE(game.untilReady());
    reward.ShowRewarded_video();
    game.watch();
    EXPECT_EQ(game.bank->totalScore, 1500);
    EXPECT_EQ(game.stored(keys::totalScore), 1500);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_EQ(badge._avaliable, 1) << "the vehicles the new total covers are counted";
}

TEST(RewardButtons, TheRewardButtonGoesOnceThePlayerDrives) {
    ShopGame game;
    auto& manager = game.bank->object().add<IGameManager>();
    auto& reward = game.scene().createObject("Reward").add<RewardedBtn>();
    game.frames(2);
    EXPECT_TRUE(reward.object().activeSelf());
    // Set by hand in place of a real start; the button has to notice it in the very next frame.
    manager.play = true;
    game.frames(1);
    EXPECT_FALSE(reward.object().activeSelf());
}

TEST(RewardButtons, DoublingARunOf300AfterItWasBankedAdds600) {
    ShopGame game(1000);
    auto& manager = game.bank->object().add<IGameManager>();
    auto& button = game.scene().createObject("Double");
    auto& doubling = button.add<RewardedDouble>();
    doubling.txt_score = &button.add<Text>();
    game.frames(1);
    // The run score is set on the manager, and the frames after it let the bank copy it into
    // currentScore before the run is banked.
    manager.scoreUdary = 300;
    game.frames(2);
    bankRunAtFinish(game.scene());
    game.frames(1);
    int banked = game.bank->totalScore;
    ASSERT_EQ(banked, 1300);
    // Twice the run of 300. It is added on top of the 300 already banked, so the total goes from
    // 1000 to 1300 and then to 1900.
    EXPECT_EQ(doubling.txt_score->text, "600");

    ASSERT_TRUE(game.untilReady());
    doubling.ShowRewarded_video();
    ASSERT_TRUE(game.sdk.covering());
    // The SDK is driven by hand because watch() runs frames, and a frame would put currentScore
    // back to 300 before it could be checked.
    game.sdk.deliver(1.0f); // to the end of the video
    game.sdk.closeVideo();
    // A step of no time: it only hands over what the close has left waiting.
    game.sdk.deliver(0); // the reward is handed over, before the frame's own hooks run
    EXPECT_EQ(game.bank->currentScore, 600);
    EXPECT_EQ(game.bank->totalScore, banked + 600);
    EXPECT_EQ(game.stored(keys::totalScore), banked + 600);
    EXPECT_FALSE(button.activeSelf()) << "one doubling per run";
    game.frames(1);
    // The 600 in currentScore lasts only until the next frame, so later code cannot count on it;
    // the total is what keeps the reward.
    EXPECT_EQ(game.bank->currentScore, 300) << "the bank mirrors the run score again";
}

} // namespace
