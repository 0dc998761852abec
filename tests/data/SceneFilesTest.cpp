// Scenes built from their files by the engine's own scene loading.
#include <gtest/gtest.h>

#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"
#include "tests/data/SampleTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestGame.h"

using namespace data_tests;
using namespace testing_support;

namespace {

// Members are constructed in the order they are declared, and library and files are built from
// registry and the assets path, so those two must stay above them.
struct SceneGame : TestGame {
    TempAssets assets;
    ComponentRegistry registry = sampleRegistry();
    TemplateLibrary library{registry, assets.path() / "templates"};
    SceneFiles files{registry, library, assets.path()};
    Problems problems;

    SceneGame() {
        // The builder keeps a pointer to this SceneGame, so the object has to stay where it was
        // constructed for as long as its engine loads scenes. Problems from every load gather in
        // the one list until a test clears it.
        engine.setSceneBuilder(
            [this](Scene& scene, int index) { return files.build(scene, index, problems); });
        // The arm finds its body by a path relative to itself, so each placed copy is hinged to
        // its own spine1 and not to that of another copy.
        assets.write("templates/figures/stick.json", R"({
          "name": "Stick", "tag": "Enemy",
          "children": [{"name": "spine1", "components": [{"Bone": {}}]},
                       {"name": "arm", "components": [{"Hinge": {"connectedBody": "../spine1"}}]}]
        })");
    }
};

TEST(SceneFiles, BuildsAScenePlacesTemplatesAndBindsControls) {
    SceneGame game;
    // The position in this list is the scene's index: launch is 0, menu is 1. The calls reach
    // their targets by paths from the root and by one relative path, and "Stick[1]" picks the
    // second of two siblings with the same name, counted from 0. Only that second copy overrides
    // the mass.
    game.assets.scenes({{"launch", R"({"objects": []})"}, {"menu", R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Menu", "components": [{"Menu": {"title": "Ride"}}, {"Menu.Pause": {}}]},
        {"name": "Play", "components": [{"Clicker": {"onClick": [
          {"target": "/Canvas/Menu", "operation": "Menu.NewGame", "argument": 2},
          {"target": "/Canvas/Menu", "operation": "Menu.Pause.Toggle"},
          {"target": "../Menu", "operation": "Menu.Say", "argument": "go"},
          {"target": "/Demo/Stick[1]", "operation": "SceneObject.SetActive", "argument": false}]}}]}
      ]},
      {"name": "Demo", "children": [
        {"template": "figures/stick", "position": [-2, 0]},
        {"template": "figures/stick", "position": [2, 0], "overrides": {"spine1": {"components": {"Bone": {"mass": 4}}}}}
      ]}
    ]})"}});
    ASSERT_TRUE(game.engine.loadSceneNow(1)) << describeAll(game.problems);
    Scene& scene = game.scene();
    SceneObject* demo = scene.findByPath("Demo");
    ASSERT_NE(demo, nullptr);
    ASSERT_EQ(demo->childCount(), 2u);
    SceneObject& second = demo->child(1);
    EXPECT_EQ(second.find("spine1")->get<Bone>()->mass, 4);
    EXPECT_EQ(second.find("spine1")->get<Bone>()->created, 1) << "created once, when the scene took it";
    EXPECT_EQ(second.find("arm")->get<Hinge>()->connectedBody.get(), second.find("spine1")->get<Bone>());
    EXPECT_EQ(scene.findAllByTag("Enemy").size(), 2u);

    // Clicker sends its calls when it is set up, so their effects are read only after a frame has
    // run.
    game.frames(1);
    auto* menu = scene.findFirst<Menu>();
    EXPECT_EQ(menu->level, 2);
    EXPECT_EQ(menu->said, "go");
    EXPECT_TRUE(menu->object().get<MenuPause>()->paused) << "a type named with a dot takes its calls";
    EXPECT_FALSE(second.activeSelf());

    // The same file again, on a later load, builds a fresh scene from the parsed file.
    game.engine.loadScene(1);
    // The load requested through loadScene gets two frames, one more than was needed after
    // loadSceneNow.
    game.frames(2);
    EXPECT_EQ(game.scene().findFirst<Menu>()->level, 2);
    EXPECT_TRUE(game.problems.empty()) << describeAll(game.problems);
}

// The Spawner stands before the Canvas on purpose. MenuFinder looks only once, in onCreate, so if
// hooks ran while objects were still being built it would miss the Menu further down.
TEST(SceneFiles, CreationHooksSeeTheWholeScene) {
    SceneGame game;
    game.assets.scenes({{"launch", R"({"objects": [
      {"name": "Spawner", "components": [{"MenuFinder": {}}]},
      {"name": "Canvas", "children": [{"name": "Menu", "components": [{"Menu": {}}]}]}
    ]})"}});
    ASSERT_TRUE(game.engine.loadSceneNow(0)) << describeAll(game.problems);
    EXPECT_TRUE(game.scene().findFirst<MenuFinder>()->foundMenu) << "objects later in the file already exist";
}

TEST(SceneFiles, ASceneWithProblemsIsNotBuiltAndSaysWhy) {
    SceneGame game;
    game.assets.scenes({{"launch", R"({"objects": [{"name": "Fine", "components": [{"Menu": {}}]}]})"},
                        {"menu", R"({"objects": [
      {"name": "Fine", "components": [{"Menu": {}}]},
      {"name": "Canvas", "components": [{"Clicker": {"onClick": [{"target": "/Nowhere", "operation": "Menu.Quit"}]}}]},
      {"template": "figures/stick", "overrides": {"spine1": {"components": {"Bone": {"mass": true}}}}}
    ]})"}});
    ASSERT_TRUE(game.engine.loadSceneNow(0));
    // Both scenes hold a sound object named "Fine". The empty root list below therefore shows that
    // neither the one from scene 0 nor the valid first entry of the broken file is present.
    EXPECT_FALSE(game.engine.loadSceneNow(1));
    EXPECT_TRUE(game.scene().roots().empty()) << "nothing of a broken scene is built";
    // Both mistakes are reported from a single load, so the check does not stop at the first one.
    ASSERT_EQ(game.problems.size(), 2u) << describeAll(game.problems);
    EXPECT_EQ(game.problems[0].text(),
              "scenes/menu.json:3:77: /Canvas: Clicker.onClick[0].target: no object at \"/Nowhere\"");
    EXPECT_EQ(game.problems[1].text(),
              "scenes/menu.json:4:94: /Stick/spine1: Bone.mass: expected a number, got true");

    // Emptied so that the next load's message can be counted alone.
    game.problems.clear();
    EXPECT_FALSE(game.engine.loadSceneNow(5));
    ASSERT_EQ(game.problems.size(), 1u);
    EXPECT_EQ(game.problems[0].text(), "scenes/index.json: there is no scene 5 (the index lists 2)");
}

TEST(SceneFiles, AMissingOrBrokenIndexIsReported) {
    // No scenes are written here, so the assets hold the stick template but no index.
    SceneGame game;
    EXPECT_FALSE(game.engine.loadSceneNow(0));
    ASSERT_FALSE(game.problems.empty());
    EXPECT_EQ(game.problems[0].text(), "scenes/index.json: cannot be read");

    SceneGame other;
    // Four faults in one index: a path that climbs out of the folder, a number in place of a name,
    // an unknown key, and "launch", which is well formed but has no file. Column 23 is where
    // "../../secret" starts.
    other.assets.write("scenes/index.json", R"({"scenes": ["launch", "../../secret", 3], "extra": 1})");
    EXPECT_FALSE(other.engine.loadSceneNow(0));
    std::string all = describeAll(other.problems);
    EXPECT_NE(all.find("scenes/index.json:1:23: scenes[1]: a template name cannot have"), std::string::npos)
        << all;
    EXPECT_NE(all.find("scenes[2]: a scene is named by a text"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown key \"extra\""), std::string::npos) << all;
    EXPECT_NE(all.find("scenes/launch.json: cannot be read"), std::string::npos) << all;
}

} // namespace
