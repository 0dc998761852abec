#include <gtest/gtest.h>

#include "tests/core/Recorder.h"
#include "tests/support/TestGame.h"

using namespace platform;
using namespace testing_support;

namespace {

using Lines = std::vector<std::string>;

std::vector<std::string> labels(const std::vector<Recorder*>& found) {
    std::vector<std::string> out;
    for (auto* r : found)
        out.push_back(r->label);
    return out;
}

std::vector<std::string> names(const std::vector<SceneObject*>& found) {
    std::vector<std::string> out;
    for (auto* o : found)
        out.push_back(o->name);
    return out;
}

// The scene keeps its lookups as things change; every answer must be what a walk over the
// hierarchy would give.
TEST(Lookup, AnswersFollowEveryChangeToTheScene) {
    TestGame game;
    Scene& scene = game.scene();
    SceneObject& a = scene.createObject("a");
    SceneObject& b = scene.createObject("b");
    SceneObject& a1 = a.createChild("a1");
    b.add<Recorder>().label = "b";
    a1.add<Recorder>().label = "a1";
    a.add<EarlyRecorder>().label = "a"; // a derived class answers for its base

    EXPECT_EQ(labels(scene.findAll<Recorder>()), (Lines{"a", "a1", "b"}));
    EXPECT_EQ(scene.findFirst<EarlyRecorder>()->label, "a");

    a1.setParent(&b);
    EXPECT_EQ(labels(scene.findAll<Recorder>()), (Lines{"a", "b", "a1"}))
        << "a moved child follows its parent";

    a.setActive(false);
    EXPECT_EQ(scene.findFirst<Recorder>()->label, "b") << "inactive objects are not found";
    EXPECT_EQ(scene.findFirst<EarlyRecorder>(), nullptr);
    a.setActive(true);

    scene.destroy(*b.get<Recorder>());
    EXPECT_EQ(labels(scene.findAll<Recorder>()), (Lines{"a", "a1"})) << "a component on its way out is gone";
    game.frames(1);
    EXPECT_EQ(labels(scene.findAll<Recorder>()), (Lines{"a", "a1"}));

    // Tags: set before and after joining the scene, changed, and on destroyed objects.
    a.tag = "Enemy";
    a1.tag = "Enemy";
    auto loose = std::make_unique<SceneObject>("c");
    loose->tag = "Enemy";
    scene.adopt(std::move(loose));
    EXPECT_EQ(names(scene.findAllByTag("Enemy")), (Lines{"a", "a1", "c"}));
    a.tag = "Boss";
    EXPECT_EQ(scene.findByTag("Enemy")->name, "a1");
    EXPECT_EQ(scene.findByTag("Boss"), &a);
    scene.destroy(b);
    EXPECT_EQ(scene.findByTag("Enemy")->name, "a1") << "destruction waits for the end of the frame";
    game.frames(1);
    EXPECT_EQ(names(scene.findAllByTag("Enemy")), (Lines{"c"}));
    EXPECT_EQ(scene.findByTag("Nobody"), nullptr);
    EXPECT_EQ(labels(scene.findAll<Recorder>()), (Lines{"a"})) << "a1 went with its new parent";
}

// A class whose last member went away before anything asked for it is still found once it is back.
TEST(Lookup, AClassAskedForAfterItsLastMemberLeftIsFoundWhenOneReturns) {
    TestGame game;
    Scene& scene = game.scene();
    SceneObject& o = scene.createObject("o");
    scene.destroy(o.add<EarlyRecorder>());
    game.frames(1);
    EXPECT_EQ(scene.findFirst<Recorder>(), nullptr);
    scene.createObject("p").add<EarlyRecorder>().label = "back";
    EXPECT_EQ(scene.findFirst<Recorder>()->label, "back");
}

TEST(Lookup, ObjectsKeptOnLoadAreFoundInTheNextSceneOnly) {
    TestGame game;
    SceneObject& ads = game.scene().createObject("Ads");
    ads.tag = "Kept";
    ads.add<Recorder>().label = "ads";
    game.scene().createObject("gone").add<Recorder>().label = "gone";
    game.scene().keepOnLoad(ads);
    game.engine.loadSceneNow(1);
    EXPECT_EQ(labels(game.scene().findAll<Recorder>()), (Lines{"ads"}));
    EXPECT_EQ(game.scene().findByTag("Kept"), &ads);
}

// Room kept for spawns makes buckets for classes and tags the scene has none of yet, empty, also for
// a lookup made before; the copies spawned afterwards must be found and called like any others.
TEST(Lookup, CopiesSpawnedIntoRoomKeptForThemAreFoundAndCalled) {
    Journal journal;
    TestGame game;
    Scene& scene = game.scene();
    scene.createObject("base").add<Recorder>("base", journal);
    EXPECT_EQ(scene.findFirst<EarlyRecorder>(), nullptr);
    auto tmpl = std::make_unique<SceneObject>("spark");
    tmpl->tag = "Spark";
    tmpl->add<EarlyRecorder>("spark", journal);
    tmpl->createChild("arm").add<Recorder>("arm", journal);
    scene.keepRoomFor(*tmpl, 2);
    game.frames(1);
    EXPECT_EQ(scene.findFirst<EarlyRecorder>(), nullptr);
    EXPECT_EQ(scene.findByTag("Spark"), nullptr);
    EXPECT_EQ(labels(scene.findAll<Recorder>()), (Lines{"base"}));

    SceneObject& one = scene.instantiate(*tmpl);
    scene.instantiate(*tmpl);
    EXPECT_EQ(labels(scene.findAll<Recorder>()), (Lines{"base", "spark", "arm", "spark", "arm"}));
    EXPECT_EQ(scene.findFirst<EarlyRecorder>()->label, "spark");
    EXPECT_EQ(scene.findAllByTag("Spark").size(), 2u);
    game.frames(1);
    journal.lines.clear();
    game.frames(1);
    EXPECT_EQ(journal.only(":frame"),
              (Lines{"base:frame", "spark:frame", "arm:frame", "spark:frame", "arm:frame"}));

    scene.destroy(one);
    game.frames(1);
    EXPECT_EQ(labels(scene.findAll<Recorder>()), (Lines{"base", "spark", "arm"}));
    EXPECT_EQ(scene.findAllByTag("Spark").size(), 1u);
}

// Frame and fixed-step hooks run in hierarchy order however the objects came and moved.
TEST(Lookup, HooksRunInHierarchyOrderAfterObjectsComeAndMove) {
    Journal journal;
    TestGame game;
    Scene& scene = game.scene();
    SceneObject& a = scene.createObject("a");
    SceneObject& b = scene.createObject("b");
    b.add<Recorder>("b", journal);
    a.add<Recorder>("a", journal);
    game.frames(1);
    SceneObject& a1 = a.createChild("a1");
    a1.add<Recorder>("a1", journal);
    game.frames(1);
    journal.lines.clear();
    game.frames(1);
    EXPECT_EQ(journal.only(":frame"), (Lines{"a:frame", "a1:frame", "b:frame"}));

    a.setParent(&b);
    journal.lines.clear();
    game.frames(1, game.time().fixedStep);
    EXPECT_EQ(journal.only(":frame"), (Lines{"b:frame", "a:frame", "a1:frame"}));
    EXPECT_EQ(journal.only(":step"), (Lines{"b:step", "a:step", "a1:step"}));
}

} // namespace
