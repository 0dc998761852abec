// Animations and sounds written in a scene file, as the level data defines them, loaded by the real
// scene-file reader and played by the engine.
#include <gtest/gtest.h>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"
#include "tests/support/AudioGame.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using namespace testing_support;

namespace {

// Gives the file's tracks a colour to drive and its events an operation to call; the marks on each
// object show which calls reached it.
class FileTint : public Behaviour<FileTint> {
public:
    // Scene files know the class by this name, as the key "Tint" and in "Tint.Mark", not by its
    // C++ name.
    static constexpr const char* kTypeName = "Tint";
    static void describe(Describe<FileTint>& d) {
        d.field("color", &FileTint::color);
        d.operation("Mark", &FileTint::Mark);
    }
    Color color;
    std::vector<std::string> marks;
    void Mark(const std::string& label) { marks.push_back(label); }
};

struct FileGame : AudioGame {
    // Members are built in the order declared, and later ones take the asset path, the registry
    // and the templates, so this order must stay.
    TempAssets assets;
    ComponentRegistry registry;
    TemplateLibrary templates{registry, assets.path() / "templates"};
    SceneFiles files{registry, templates, assets.path()};
    Problems problems;

    FileGame() {
        registry.add(animationComponentTypes(), "animation");
        registry.add(audioComponentTypes(), "audio");
        registry.add(TypeInfo::of<FileTint>(), "test");
        clips.addSynthesised(mixer.sampleRate());
        // Nothing is read yet: the builder runs when a scene is loaded, so a test can write its
        // scene file after making the game. What the reader finds wrong collects in `problems`.
        engine.setSceneBuilder(
            [this](Scene& scene, int index) { return files.build(scene, index, problems); });
    }
};

TEST(AnimationFiles, ClipsTracksEventsAndSoundsComeFromTheSceneFile) {
    FileGame game;
    game.assets.scenes({{"game", R"({"objects": [
      {"name": "Figure", "components": [
        {"Tint": {}},
        {"AudioSource": {"clip": "cry2", "loop": true, "priority": 200, "pitch": 0.5}},
        {"Animator": {"clip": "wave", "clips": [
          {"name": "still", "tracks": []},
          {"name": "wave", "loop": true, "length": 1,
           "tracks": [{"path": "arm", "property": "rotation", "curve": [[0, 0], [1, 90]]},
                      {"path": "arm", "property": "colorR", "component": "Tint", "curve": [[0, 1], [1, 0]]},
                      {"property": "scaleY", "curve": [[0, 1, 0, 0], [0.5, 2, 0, 0], [1, 1]]}],
           "events": [{"time": 0.5, "call": {"target": ".", "operation": "Tint.Mark", "argument": "half"}},
                      {"time": 0.25, "call": {"target": "arm", "operation": "Tint.Mark", "argument": "arm"}}]}
        ]}}],
       "children": [{"name": "arm", "components": [{"Tint": {}}]}]}
    ]})"}});
    ASSERT_TRUE(game.engine.loadSceneNow(0)) << describeAll(game.problems);
    // Still inside the first pass of the 1 s loop, so each event has come up exactly once.
    game.frames(45); // 0.75 s
    SceneObject* figure = game.scene().findByPath("Figure");
    ASSERT_NE(figure, nullptr);
    SceneObject* arm = figure->find("arm");
    // 0.75 of the way from 0 to 90 degrees is 67.5; the red channel falls from 1 to 0.25 in the
    // same time.
    EXPECT_NEAR(arm->localRotation(), 67.5f, 0.01f);
    EXPECT_NEAR(arm->get<FileTint>()->color.r, 0.25f, 1e-3);
    // 0.75 s lies midway between the keys (0.5, 2) and (1, 1), hence 1.5.
    EXPECT_NEAR(figure->localScale().y, 1.5f, 1e-3) << "a track without a path drives the animator's object";
    // The target "." is the animator's own object and "arm" its child, so each Tint holds only its
    // own call.
    EXPECT_EQ(figure->get<FileTint>()->marks, std::vector<std::string>{"half"});
    EXPECT_EQ(arm->get<FileTint>()->marks, std::vector<std::string>{"arm"});

    AudioSource* voice = figure->get<AudioSource>();
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->isPlaying()) << "plays on creation";
    // 0.75 s of play at pitch 0.5 moves the sound on by 0.375 s.
    EXPECT_NEAR(voice->playbackTime(), 0.375, 0.02) << "at half pitch, half speed";
}

} // namespace
