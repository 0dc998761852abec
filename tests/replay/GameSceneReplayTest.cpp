// The game's own scenes, recorded with a player's kind of input at a window's frame times, replay
// frame for frame: the proof that nothing in the engine or the game varies from run to run.
#include <gtest/gtest.h>

#include "platform/replay/StateDigest.h"
#include "platform/runtime/Replay.h"
#include "platform/runtime/RunRecorder.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using testing_support::ShippedRun;

namespace {

constexpr int kFrames = 360;
constexpr int kDumpEvery = 60; // whole dumps, for a readable difference; digests every frame

float jitteryFrameTime(int frame) {
    std::uint32_t h = static_cast<std::uint32_t>(frame) * 2246822519u;
    return 1.0f / 90.0f + static_cast<float>(h % 997) / 997.0f * (1.0f / 30.0f - 1.0f / 90.0f);
}

// What a player might do: gas, brake, the action and turn buttons, taps on the screen.
void play(ScriptedInput& in, int f) {
    if (f == 10) in.hold("Jump");
    if (f == 200) in.release("Jump");
    if (f == 200) in.hold("Brake");
    if (f == 260) in.release("Brake");
    if (f == 260) in.hold("Jump");
    if (f % 70 == 0) in.tap("Boom");
    if (f == 320) in.tap("Turn");
    if (f == 150 || f == 340) in.click({1180, 640});
}

} // namespace

class GameSceneReplay : public ::testing::TestWithParam<int> {};

TEST_P(GameSceneReplay, RepeatsFrameForFrame) {
    int sceneIndex = GetParam();
    std::string text;
    std::vector<std::string> digests, dumps;
    {
        ShippedRun rig(31);
        RunRecorder::Settings settings;
        settings.scene = sceneIndex;
        settings.seed = 31;
        settings.keepInMemory = true;
        settings.checkEvery = 10;
        std::string error;
        auto recorder = RunRecorder::start(rig.engine, *rig.presentation, rig.prefs, settings, error);
        ASSERT_TRUE(recorder) << error;
        ASSERT_TRUE(rig.start(sceneIndex)) << rig.problemText();
        for (int f = 1; f <= kFrames; ++f) {
            play(rig.script(), f);
            rig.frame(jitteryFrameTime(f));
            recorder->afterFrame();
            digests.push_back(stateDigest(rig.engine, &rig.prefs));
            if (f % kDumpEvery == 0) dumps.push_back(rig.dump());
        }
        ASSERT_EQ(recorder->finish(), "");
        text = recorder->copySoFar();
    }

    RunFileResult read = parseRunFile(text, "game.rec");
    ASSERT_TRUE(read.file) << read.error;
    ASSERT_EQ(checkReplayable(*read.file, "game.rec"), "");
    ShippedRun rig(*read.file->seed);
    Replay::fillStore(rig.prefs, *read.file);
    Replay replay(rig.engine, *rig.presentation, rig.prefs, *read.file);
    ASSERT_TRUE(rig.start(*read.file->scene)) << rig.problemText();
    for (std::size_t f = 0; !replay.finished(); ++f) {
        rig.frame(replay.nextFrameTime(1.0f / 60.0f));
        replay.afterFrame();
        ASSERT_EQ(stateDigest(rig.engine, &rig.prefs), digests.at(f))
            << "scene " << sceneIndex << " parts from its run at frame " << f + 1;
        if ((f + 1) % kDumpEvery == 0) {
            // Digests cover what dumps show; the dump is the readable check that they do.
            ASSERT_TRUE(rig.dump() == dumps.at(f / kDumpEvery))
                << "the dump after frame " << f + 1 << " differs";
        }
    }
    EXPECT_EQ(replay.verdict(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryScene, GameSceneReplay, ::testing::Values(0, 1, 2));
