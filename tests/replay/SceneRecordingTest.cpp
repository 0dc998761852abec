// A level started in the middle of a session, after the launch screen and the menu, is recorded from
// its own start and replays alone, in a fresh engine, frame for frame.
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "game/SceneIndex.h"
#include "game/scoring/IGameManager.h"
#include "platform/replay/StateDigest.h"
#include "platform/runtime/Replay.h"
#include "platform/runtime/SceneRecorder.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using testing_support::ShippedRun;

namespace {

// The product wraps modulo 2 to the 32nd and h % 997 lies in 0 to 996, so the time runs from 1/90
// s to just under 1/30 s. It depends on the frame number alone: frame 1 gives a remainder of 268
// and about 0.0171 s.
float unevenFrameTime(int frame) {
    std::uint32_t h = static_cast<std::uint32_t>(frame) * 2246822519u;
    return 1.0f / 90.0f + static_cast<float>(h % 997) / 997.0f * (1.0f / 30.0f - 1.0f / 90.0f);
}

} // namespace

TEST(SceneRecording, ALevelStartedFromTheMenuReplaysAloneFrameForFrame) {
    // Only the text and the digests outlive the block below. The first rig is gone before the
    // replay starts, so the second has nothing but the recording to go by.
    std::string text;
    std::vector<std::string> digests;
    {
        ShippedRun rig(11);
        SceneRecorder::Settings settings;
        settings.scenes = {ragride::scenes::game};
        settings.checkEvery = 20;
        SceneRecorder recorder(rig.engine, rig.loop, *rig.presentation, rig.prefs, settings);
        ASSERT_TRUE(rig.start(ragride::scenes::launch)) << rig.problemText();
        int f = 0;
        // The recorder is called after every frame of the session, also before the level starts. f
        // counts through all phases, so the limits of 600 and 1200 below are totals for the run.
        auto frame = [&] {
            rig.frame(unevenFrameTime(++f));
            recorder.afterFrame();
        };
        while (rig.engine.scene().index() != ragride::scenes::menu && f < 600)
            frame();
        for (int i = 0; i < 240; ++i) // the menu's demo drives meanwhile
            frame();
        rig.script().navigate(NavKey::Submit); // Play
        while (rig.engine.scene().index() != ragride::scenes::game && f < 1200)
            frame();
        ASSERT_EQ(rig.engine.scene().index(), ragride::scenes::game);
        ragride::Autopilot autopilot(rig.script());
        for (int i = 0; i < 900; ++i) {
            // The autopilot sets its input before the frame that is to use it.
            autopilot.beforeFrame(rig.engine);
            if (i == 300) rig.script().tap("Boom");
            frame();
            digests.push_back(stateDigest(rig.engine, &rig.prefs, true));
        }
        text = recorder.recordingThroughThisFrame();
    }
    RunFileResult read = parseRunFile(text, "level.rec");
    ASSERT_TRUE(read.file) << read.error;
    ASSERT_EQ(checkReplayable(*read.file, "level.rec"), "");
    ASSERT_TRUE(read.file->clock);
    // The menu alone ran for 240 frames, so a clock that started again with the level would fail
    // here.
    EXPECT_GT(read.file->clock->frame, 240);

    // checkReplayable has refused a recording without a seed, so this can be dereferenced.
    ShippedRun rig(*read.file->seed);
    // Store and clock are restored before the scene loads, so that the level starts with the
    // values it had in the session.
    Replay::fillStore(rig.prefs, *read.file);
    Replay::startClock(rig.engine, rig.loop, *read.file);
    Replay replay(rig.engine, *rig.presentation, rig.prefs, *read.file);
    ASSERT_TRUE(rig.engine.loadSceneNow(*read.file->scene)) << rig.problemText();
    std::size_t i = 0;
    while (!replay.finished()) {
        rig.frame(replay.nextFrameTime(1.0f / 60.0f));
        replay.afterFrame();
        // Stops a replay that runs longer than the recording before digests is read past its end;
        // the count after the loop catches one that stops early.
        ASSERT_LT(i, digests.size());
        ASSERT_EQ(stateDigest(rig.engine, &rig.prefs, true), digests[i]) << "after frame " << i + 1;
        ++i;
    }
    EXPECT_EQ(i, digests.size());
    EXPECT_EQ(replay.verdict(), "");
}
