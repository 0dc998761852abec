/*
 * Checks when components receive their hooks as objects are adopted, activated, changed at run
 * time, destroyed or carried over a scene load. Recorders write each hook to the fixture's
 * journal, and the tests compare its lines after running a chosen number of frames. Create and
 * enable hooks run at once, while set-up waits for the next frame and destruction for the end of
 * one. Lookups are checked along the way, as they must agree with what is active or on its way
 * out.
 */
#include <gtest/gtest.h>

#include "tests/core/Recorder.h"
#include "tests/support/TestGame.h"

using namespace platform;
using namespace testing_support;

namespace {

using Lines = std::vector<std::string>;

// Builds a loaded tree outside the scene, as a scene file does, and adopts it in one go.
struct LoadedScene : ::testing::Test {
    Journal journal; // outlives the game, which reports to it while shutting down
    TestGame game;

    // Takes ownership of the tree. The objects themselves stay where they are, so references taken
    // while building it remain usable after the move.
    SceneObject& load(std::unique_ptr<SceneObject> tree) { return game.scene().adopt(std::move(tree)); }
};

TEST_F(LoadedScene, CreationRunsInHierarchyOrderAndSetUpFollowsEveryCreation) {
    auto root = std::make_unique<SceneObject>("root");
    root->add<Recorder>("bone", journal);
    root->add<EarlyRecorder>("manager", journal);
    SceneObject& child = root->createChild("child");
    child.add<Recorder>("child", journal);
    load(std::move(root));

    // Creation takes an object's components in the order they were added, then its children; the
    // manager's set-up priority has no say here.
    EXPECT_EQ(journal.only(":create"), (Lines{"bone:create", "manager:create", "child:create"}));
    EXPECT_TRUE(journal.only(":setup").empty()) << "set-up waits for the frame";

    game.frames(1);
    // The manager's type has a lower set-up priority, so it is set up before the bones.
    EXPECT_EQ(journal.only(":setup"), (Lines{"manager:setup", "bone:setup", "child:setup"}));
    // Every set-up comes before the first frame hook.
    auto firstFrame = std::find(journal.lines.begin(), journal.lines.end(), "bone:frame");
    // The order checked above makes this the last set-up, so comparing its position covers the
    // other two.
    auto lastSetUp = std::find(journal.lines.begin(), journal.lines.end(), "child:setup");
    EXPECT_LT(lastSetUp, firstFrame);
}

TEST_F(LoadedScene, AnInactiveObjectIsCreatedOnlyWhenActivated) {
    auto root = std::make_unique<SceneObject>("root");
    SceneObject& hidden = root->createChild("hidden");
    // Switched off before the tree is adopted, so the scene first meets it inactive and holds back
    // even the create hook.
    hidden.setActive(false);
    hidden.add<Recorder>("hidden", journal);
    root->add<Recorder>("root", journal);
    load(std::move(root));
    game.frames(3);
    EXPECT_EQ(journal.only(":create"), (Lines{"root:create"}));
    EXPECT_TRUE(journal.only("hidden:frame").empty());

    // Create and enable run inside this call; set-up and the first frame hook follow in the next
    // frame.
    hidden.setActive(true);
    EXPECT_EQ(journal.only(":create"), (Lines{"root:create", "hidden:create"}));
    EXPECT_EQ(journal.only("hidden:enable").size(), 1u);
    game.frames(1);
    EXPECT_EQ(journal.only("hidden:setup").size(), 1u);
    EXPECT_EQ(journal.only("hidden:frame").size(), 1u);

    // Deactivating again disables, and a second activation does not create again.
    hidden.setActive(false);
    hidden.setActive(true);
    EXPECT_EQ(journal.only("hidden:create").size(), 1u);
    EXPECT_EQ(journal.only("hidden:disable").size(), 1u);
    // One enable from each activation, while create and set-up stay at one for the component's
    // whole life.
    EXPECT_EQ(journal.only("hidden:enable").size(), 2u);
    EXPECT_EQ(journal.only("hidden:setup").size(), 1u);
}

TEST_F(LoadedScene, DestructionWaitsForTheEndOfTheFrame) {
    SceneObject& obj = game.scene().createObject("doomed");
    obj.add<Recorder>("doomed", journal);
    Ref<SceneObject> ref(obj);
    game.frames(1);

    // Only marks the object. Its hooks and the emptying of links to it come when the next frame
    // ends, so code running in between can still reach it.
    game.scene().destroy(obj);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_EQ(game.scene().findByName("doomed"), &obj) << "and still found, as a replaced vehicle is";
    game.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal.only(":destroy"), (Lines{"doomed:destroy"}));
    EXPECT_EQ(journal.only(":disable"), (Lines{"doomed:disable"}));
}

TEST_F(LoadedScene, DelayedDestructionCountsScaledTime) {
    SceneObject& obj = game.scene().createObject("smoke");
    Ref<SceneObject> ref(obj);
    game.scene().destroy(obj, 1.0f);
    game.time().setTimeScale(0.5f);
    game.frames(100); // 100/60 s of real time is 0.83 s of game time
    EXPECT_TRUE(ref);
    // 125 frames in all make 125/60 * 0.5 = 1.04 s of game time, just past the delay of 1 s.
    game.frames(25);
    EXPECT_FALSE(ref);
}

TEST_F(LoadedScene, ComponentsAddedAndRemovedAtRunTimeGetTheirHooks) {
    SceneObject& obj = game.scene().createObject("obj");
    game.frames(1);
    auto& added = obj.add<Recorder>("late", journal);
    // The object is already live in the scene, so both hooks have run by the time add returns.
    EXPECT_EQ(journal.lines, (Lines{"late:create", "late:enable"}));
    game.frames(1);
    EXPECT_EQ(journal.only("late:setup").size(), 1u);

    // Unlike an object, a component is no longer found as soon as it is marked, although its
    // destroy hook still waits for the end of the frame.
    game.scene().destroy(added);
    EXPECT_EQ(obj.get<Recorder>(), nullptr);
    game.frames(1);
    EXPECT_EQ(journal.only("late:destroy").size(), 1u);
    EXPECT_TRUE(obj.components().empty());
}

TEST_F(LoadedScene, ADisabledComponentIsSetUpWhenFirstEnabled) {
    SceneObject& obj = game.scene().createObject("obj");
    auto c = std::make_unique<Recorder>("off", journal);
    // Disabled before it joins the object, so it is created but gets no enable, set-up or frame
    // hook until it is switched on.
    c->setEnabled(false);
    Component& comp = obj.addComponent(std::move(c));
    game.frames(2);
    EXPECT_EQ(journal.lines, (Lines{"off:create"}));
    comp.setEnabled(true);
    game.frames(1);
    EXPECT_EQ(journal.only("off:setup").size(), 1u);
    EXPECT_EQ(journal.only("off:frame").size(), 1u);
}

// Shows one of a list of objects from its enable hook, the way a pose selector does; a list that
// holds its own object switches the component off and on from inside its own hook.
class Shower : public Behaviour<Shower> {
public:
    static constexpr const char* kTypeName = "Shower";
    static void describe(Describe<Shower>&) {}
    std::vector<SceneObject*> shown;
    Journal* journal = nullptr;
    // Switches every listed object off before the first one on. When the first is the component's
    // own object, both switches happen while this hook is still running. The list must not be
    // empty, as front() is used without a check.
    void onEnable() override {
        journal->add("shower:enable");
        for (auto* o : shown)
            o->setActive(false);
        shown.front()->setActive(true);
    }
    void onDisable() override { journal->add("shower:disable"); }
};

TEST_F(LoadedScene, AnEnableHookThatSwitchesItsOwnObjectDoesNotEnterItselfAgain) {
    std::vector<std::string> logged;
    game.engine.log().setSink([&](LogLevel, std::string_view l) { logged.emplace_back(l); });
    SceneObject& vehicle = game.scene().createObject("vehicle");
    // Kept inactive while the fields are filled in, since the enable hook uses the journal and the
    // list as soon as it runs.
    vehicle.setActive(false);
    SceneObject& pose = game.scene().createObject("pose", &vehicle);
    auto& shower = vehicle.add<Shower>();
    shower.journal = &journal;
    shower.shown = {&vehicle, &pose};
    vehicle.setActive(true);
    // The switch off inside the hook brings one disable. The switch back on leaves the component
    // enabled without a second enable line, where entering the hook again would repeat the same
    // switches without end; a single log message reports it instead.
    EXPECT_EQ(journal.lines, (Lines{"shower:enable", "shower:disable"}));
    EXPECT_TRUE(vehicle.activeSelf());
    EXPECT_TRUE(shower.isActiveAndEnabled());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Shower on vehicle switched its own object back on from its enable hook"),
              std::string::npos)
        << logged[0];
    // Still switched as usual afterwards.
    vehicle.setActive(false);
    EXPECT_EQ(journal.lines.back(), "shower:disable");
    EXPECT_FALSE(shower.isActiveAndEnabled());
}

TEST_F(LoadedScene, SceneLoadHappensAtTheEndOfTheFrameAndKeepsMarkedObjects) {
    // Gives each scene one object named after its index, so the names found and the labels in the
    // journal tell which scene they came from.
    game.build = [&](Scene& scene, int index) {
        scene.createObject("scene" + std::to_string(index))
            .add<Recorder>("s" + std::to_string(index), journal);
    };
    // Switches scenes on the spot, whereas loadScene below only asks for the switch and leaves
    // index() at 1 until the frame has ended.
    game.engine.loadSceneNow(1);
    SceneObject& ads = game.scene().createObject("Ads");
    ads.add<Recorder>("ads", journal);
    // The mark belongs to the object and must be set before the load; scene1's own object has none
    // and is destroyed.
    game.scene().keepOnLoad(ads);
    game.frames(1);

    game.engine.loadScene(2);
    EXPECT_EQ(game.scene().index(), 1);
    game.frames(1);
    EXPECT_EQ(game.scene().index(), 2);
    EXPECT_NE(game.scene().findByName("scene2"), nullptr);
    EXPECT_EQ(game.scene().findByName("scene1"), nullptr);
    EXPECT_NE(game.scene().findByName("Ads"), nullptr);
    EXPECT_EQ(journal.only("s1:destroy").size(), 1u);
    EXPECT_TRUE(journal.only("ads:destroy").empty());
    EXPECT_EQ(journal.only("ads:create").size(), 1u) << "a kept object is not created again";
}

TEST_F(LoadedScene, LookupsFindActiveObjectsInHierarchyOrder) {
    auto a = std::make_unique<SceneObject>("a");
    a->tag = "Enemy";
    SceneObject& b = a->createChild("b");
    b.tag = "Enemy";
    b.add<Recorder>("b", journal);
    SceneObject& c = a->createChild("c");
    c.add<Recorder>("c", journal);
    c.setActive(false);
    load(std::move(a));

    // a has no recorder, so the first one in hierarchy order is b's; c's is passed over because
    // its object is inactive.
    EXPECT_EQ(game.scene().findFirst<Recorder>()->label, "b");
    EXPECT_EQ(game.scene().findAll<Recorder>().size(), 1u);
    EXPECT_EQ(game.scene().findAllByTag("Enemy").size(), 2u);
    EXPECT_EQ(game.scene().findByName("c"), nullptr);
    EXPECT_EQ(game.scene().findByPath("a/c"), &c) << "paths reach inactive objects";
}

} // namespace
