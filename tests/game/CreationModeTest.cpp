// The creation mode: stick figures dropped at a touch while "Create" is held, one per 2 s of game
// time, the cool-down fills, the stick types the shop has unlocked, the one-time tutorial hand; and in
// the shipped game scene, a dropped figure that falls, cries and scores when the vehicle hits it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/Prefs.h"
#include "game/ragdoll/Enemy.h"
#include "game/scoring/IGameManager.h"
#include "game/ui/CreateStickman.h"
#include "game/ui/HandHelper.h"
#include "game/vehicles/carController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "tests/support/PresentedGame.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// A level run's creation mode built in code, over a real store in a file: a camera, the run's manager,
// and `types` stick templates with `buttons` buttons and `images` fill images.
struct CreationRun {
    // Members are built in the order of declaration, and the store's path needs the folder. Being
    // first also makes the folder the last to go, after the store has closed its file.
    TempAssets folder;
    PresentedGame game{1280, 720};
    PreferencesStore prefs;
    // The templates are owned here and stay outside the scene, so placed() does not count them.
    // They must live as long as the creation mode that points to them.
    std::vector<std::unique_ptr<SceneObject>> templates;
    IGameManager* manager = nullptr;
    CreateStickman* create = nullptr;
    Camera* camera = nullptr;

    // On the store file `store`, or on a fresh one.
    explicit CreationRun(const std::filesystem::path& store = {})
        : prefs((store.empty() ? folder.path() / "prefs.db" : store).string(), game.engine.log()) {
        // The store is handed over before build() creates the components that depend on it.
        // Settings a test wants in force must likewise be written before the first frame.
        game.engine.provide(prefs);
    }
    // The members declared after game are destroyed before it, so the engine is shut down here
    // while the store and the templates still exist.
    ~CreationRun() { game.engine.shutdown(); }

    // The three counts may differ on purpose, to make lists that do not match. For example,
    // build(5, 4, 5) gives four buttons with a fill each and a fifth fill without a button.
    void build(int types = 5, int buttons = 5, int images = 5) {
        Scene& s = game.scene();
        SceneObject& cam = s.createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.setPosition({0, 0, -10});
        camera = &cam.add<Camera>();
        manager = &s.createObject("GameManager").add<IGameManager>();
        SceneObject& canvas = s.createObject("Creation");
        canvas.add<UiCanvas>();
        create = &canvas.add<CreateStickman>();
        create->panel = &s.createObject("Panel", &canvas);
        create->panel->setActive(false);
        for (int i = 0; i < types; ++i) {
            templates.push_back(std::make_unique<SceneObject>("Stick" + std::to_string(i)));
            create->goStick.emplace_back(templates.back().get());
        }
        for (int i = 0; i < buttons; ++i) {
            SceneObject& b = s.createObject("Button" + std::to_string(i), create->panel.get());
            create->_buttons.emplace_back(&b.add<Button>());
            if (i < images) create->_images.emplace_back(&s.createObject("Fill", &b).add<Image>());
        }
        // Surplus fills have no button to hang on, so they are put directly in the scene. The loop
        // does nothing when there are at least as many buttons as images.
        for (int i = buttons; i < images; ++i)
            create->_images.emplace_back(&s.createObject("Fill").add<Image>());
    }

    int placed(int type = 0) { return liveObjects(game.scene(), "Stick" + std::to_string(type)); }
    // The flag alone changes nothing on screen; the frame after it lets the creation mode notice
    // that the run has begun.
    void start() {
        manager->play = true; // the first gas or brake
        game.frames(1);
    }
};

TEST(Creation, TheShopDecidesHowManyStickTypesAreOffered) {
    struct Case {
        int stored; // -1: nothing stored
        int shown;
    };
    // The stored number is the highest unlocked index, so 2 shows three buttons. A missing value
    // counts as index 0, and 9 is cut to the five buttons that exist.
    for (Case c : {Case{-1, 1}, Case{2, 3}, Case{4, 5}, Case{9, 5}}) {
        CreationRun run;
        if (c.stored >= 0) run.prefs.setInt(keys::highestFigureButton, c.stored);
        run.build();
        run.game.frames(1);
        run.start();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(run.create->_buttons[i]->object().activeSelf(), i < c.shown)
                << "open_icon " << c.stored << ", button " << i;
    }
}

TEST(Creation, HoldingCreatePlacesOneStickEvery2SecondsOfGameTimeAtTheLatestTouch) {
    CreationRun run;
    // The strength is stored now but takes effect only when slowMo is switched on near the end, so
    // the first ten seconds run at full speed.
    run.prefs.setFloat(keys::slowMotionStrength, 1.5f); // slow motion at half speed
    run.build();
    run.game.frames(1);
    EXPECT_FALSE(run.create->panel->activeSelf()) << "hidden until the run starts";
    run.game.script().hold("Create");
    run.game.frames(30);
    EXPECT_EQ(run.placed(), 0) << "nothing before the first gas";

    run.start();
    EXPECT_TRUE(run.create->panel->activeSelf());
    EXPECT_EQ(run.placed(), 0) << "holding Create with no touch places nothing";

    run.game.script().touchDown(1, {200, 300});
    // The second touch is newer and both stay down, so the stick must appear at (900, 200), not at
    // the first finger.
    run.game.script().touchDown(2, {900, 200});
    int placements = 0;
    float last = run.create->_timer01;
    // Placements are recognised by the cool-down timer falling below its value of the frame
    // before. Counting sticks would not do, since each one disappears after 3 s. The last value is
    // kept across calls, so a placement at the border of two calls is not missed.
    auto count = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            run.game.frames(1);
            if (run.create->_timer01 < last) ++placements;
            last = run.create->_timer01;
        }
    };
    count(1);
    ASSERT_EQ(placements, 1);
    SceneObject* stick = run.game.scene().findByName("Stick0");
    ASSERT_NE(stick, nullptr);
    Vec3 expected = run.camera->screenToWorld({900, 200});
    EXPECT_NEAR(stick->position().x, expected.x, 1e-4f) << "at the most recent touch";
    EXPECT_NEAR(stick->position().y, expected.y, 1e-4f);
    // Together with the single frame above this makes 600 frames, or 10 s at 60 frames a second.
    count(60 * 10 - 1);
    EXPECT_EQ(placements, 5) << "10 s of held Create: at 0, 2, 4, 6 and 8 s";
    // A stick placed at 4 s is still there when the next comes at 6 s, but has gone before the one
    // at 8 s.
    EXPECT_LE(run.placed(), 2) << "each stick lives 3 s";

    run.manager->slowMo = true; // half speed from now on
    placements = 0;
    // The placement at 8 s has just cooled down, so one follows almost at once. Two more come
    // after 2 and 4 s of game time, which are 4 and 8 real seconds.
    count(60 * 10);
    EXPECT_EQ(placements, 3) << "10 s of slow motion are 5 s of game time";
}

TEST(Creation, APlacementEmptiesEveryFillWhichRefillsIn2SecondsAndTheSelectedTypeIsOpaque) {
    CreationRun run;
    // Index 4 unlocks all five types, so type 2 can be selected.
    run.prefs.setInt(keys::highestFigureButton, 4);
    run.build();
    run.game.frames(1);
    run.start();
    run.create->ChangeStick(2);
    run.game.script().hold("Create");
    run.game.script().touchDown(1, {640, 300});
    run.game.frames(1);
    // Create is released after one frame, so no second placement can empty the fills while their
    // refilling is measured.
    run.game.script().release("Create");
    ASSERT_EQ(run.placed(2), 1) << "the selected type";
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(run.create->_images[i]->fillAmount, 0.01f) << i;
        EXPECT_FALSE(run.create->_buttons[i]->interactable) << "types cannot be changed during the cool-down";
        EXPECT_EQ(run.create->_images[i]->color, Color(1, 1, 1, i == 2 ? 1.0f : 0.5f)) << i;
    }
    run.game.frames(60);
    EXPECT_NEAR(run.create->_images[0]->fillAmount, 0.5f, 0.02f);
    // The fills have had 60 frames already. These 61 go one frame past the 2 s, so that rounding
    // in the summed frame times cannot leave a fill just short of 1.
    run.game.frames(61);
    EXPECT_GE(run.create->_images[4]->fillAmount, 1.0f);
    EXPECT_TRUE(run.create->_buttons[4]->interactable);
}

TEST(Creation, ListsThatDoNotGoTogetherOrAForeignTypePlaceNothing) {
    struct Case {
        int types, buttons, images, selected;
    };
    // The first three cases lack a button, two fills or three templates. The last two have
    // matching lists but a selected index just past the end or below zero.
    for (Case c :
         {Case{5, 4, 5, 0}, Case{5, 5, 3, 0}, Case{2, 5, 5, 0}, Case{5, 5, 5, 5}, Case{5, 5, 5, -1}}) {
        CreationRun run;
        // All types are unlocked, so a locked type cannot be the reason that nothing is placed.
        run.prefs.setInt(keys::highestFigureButton, 4);
        run.build(c.types, c.buttons, c.images);
        run.create->curStick = c.selected;
        EXPECT_NE(run.create->listProblem(), "");
        run.game.frames(1);
        run.start();
        run.game.script().hold("Create");
        run.game.script().touchDown(1, {640, 300});
        run.game.frames(5);
        // The tutorial's stick does not depend on the selection, so it is tried where the lists
        // themselves disagree and left out where the selected index alone is wrong.
        if (c.selected == 0) run.create->AddStickHelper({0, 0, 0}); // the tutorial's type 0 too
        run.game.frames(1);
        for (int type = 0; type < c.types; ++type)
            EXPECT_EQ(run.placed(type), 0)
                << c.types << "/" << c.buttons << "/" << c.images << " type " << type;
    }
}

// The tutorial hand, on the first play of a fresh store and never again once dismissed; gas stays
// hidden while it is up.
TEST(Creation, TheTutorialHandShowsOnceOnAFreshStore) {
    // The folder belongs to the test, not to a single launch, so the store file survives from one
    // launch to the next.
    TempAssets folder;
    // Each call builds a new run over the same file, as restarting the game would, and reports
    // whether the hand was shown. The run ends with the call, so what the next launch knows must
    // come from the file.
    auto launch = [&](bool dismiss) {
        CreationRun run(folder.path() / "prefs.db");
        run.build();
        Scene& s = run.game.scene();
        SceneObject& gas = s.createObject("Gas");
        SceneObject& text = s.createObject("Text");
        text.setActive(false);
        SceneObject& hand = s.createObject("Hand");
        hand.setActive(false);
        hand.add<UiRect>();
        auto& helper = hand.add<HandHelper>();
        helper.text = &text;
        helper.gaz = &gas;
        run.create->handler = &hand;
        run.create->textHelper = &text;
        run.game.frames(2);
        EXPECT_FALSE(hand.activeSelf()) << "not before the run starts";
        EXPECT_TRUE(gas.activeSelf());
        run.start();
        run.game.frames(1); // the hand's own set-up
        // The hand counts as shown only when its text is up and the gas is hidden as well.
        bool shown = hand.activeSelf() && text.activeSelf() && !gas.activeSelf();
        if (!shown) {
            EXPECT_TRUE(gas.activeSelf()) << "dismissed before: gone as soon as the run starts, gas back";
            return false;
        }
        if (dismiss) {
            helper.AddStick();
            run.game.frames(1);
            EXPECT_EQ(run.placed(0), 1) << "a demonstration stick of type 0, free of the cool-down";
            // With the frame before, this is 241 frames, about 4 s of the stick's life. The 61
            // that follow bring it to 302, just past the 300 that make 5 s.
            run.game.frames(60 * 4);
            EXPECT_EQ(run.placed(0), 1) << "it lives 5 s";
            run.game.frames(61);
            EXPECT_EQ(run.placed(0), 0);
            helper.HideHelper();
            EXPECT_FALSE(hand.activeSelf());
            EXPECT_FALSE(text.activeSelf());
            EXPECT_TRUE(gas.activeSelf());
            // Dismissing the hand writes the flag that the third launch finds.
            EXPECT_EQ(run.prefs.getInt(keys::handHintDismissed), 1);
        }
        return true;
    };
    // The order of the three launches matters: the first leaves the hand undismissed, the second
    // dismisses it and the third relies on that.
    EXPECT_TRUE(launch(false)) << "a fresh store";
    EXPECT_TRUE(launch(true)) << "still there: it was not dismissed";
    EXPECT_FALSE(launch(false)) << "the next launch after it was dismissed";
}

// The shipped game scene on the first level: a figure dropped by a touch ahead of the driving vehicle
// falls, and the vehicle's hit counts it, with its cry.
TEST(Creation, AStickDroppedAheadOfTheVehicleFallsCriesAndScoresWhenHit) {
    ShippedRun rig{3};
    // The tutorial counts as dismissed, so its hand does not come up and hide the gas.
    rig.prefs.setInt(keys::handHintDismissed, 1);
    ASSERT_TRUE(rig.start(2)) << rig.problemText();
    // Gas is held for the rest of the test: it starts the run and later carries the vehicle into
    // the figure.
    rig.script().hold("Jump");
    for (int i = 0; i < 30; ++i)
        rig.frame();
    Scene& scene = rig.engine.scene();
    auto* manager = scene.findFirst<IGameManager>();
    ASSERT_TRUE(manager && manager->play);
    // Ahead of the vehicle, short of the first figure of the level.
    SceneObject& body = scene.findFirst<carController>()->object();
    Vec2 drop{body.position().x + 7, body.position().y + 5};
    // The script takes touches in screen coordinates, so the chosen world point is converted with
    // the camera as it stands in this frame.
    rig.script().touchDown(5, Camera::main(scene)->worldToScreen(drop));
    rig.frame();
    rig.script().touchUp(5);
    rig.frame();

    SceneObject* stick = scene.findByName("Stick");
    ASSERT_NE(stick, nullptr) << "a touch on the play area drops the selected stick";
    Enemy* figure = stick->componentInChildren<Enemy>();
    ASSERT_NE(figure, nullptr);
    EXPECT_NEAR(stick->position().x, drop.x, 0.5f) << "where the touch was (the camera moved on a little)";
    // A falling figure is followed by a bone, since it is the bones that carry the bodies.
    SceneObject& spine = *figure->object().find("spine1");
    float startY = spine.position().y;
    for (int i = 0; i < 10; ++i)
        rig.frame();
    EXPECT_TRUE(figure->live) << "nothing has touched it yet";
    EXPECT_LT(spine.position().y, startY - 0.5f) << "it falls";
    // The loop stops at the hit, so the cry is checked right after it starts; 150 frames is the
    // limit if the vehicle misses.
    for (int i = 0; i < 150 && figure->live; ++i)
        rig.frame();
    EXPECT_FALSE(figure->live) << "the vehicle hit it and its hit was counted";
    ASSERT_TRUE(figure->_audio);
    EXPECT_TRUE(figure->_audio->isPlaying()) << "it cries";
}

} // namespace
