// A recorded run played back repeats exactly, frame for frame, and a replay that does not says so.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/runtime/Replay.h"
#include "platform/runtime/RunRecorder.h"
#include "tests/replay/CrashScene.h"
#include "tests/support/JsonFile.h"
#include "tests/support/RunRig.h"

using namespace platform;
using testing_support::RunRig;

namespace {

struct Recorded {
    std::string text;
    std::vector<std::string> dumps; // after each frame
};

// Frame times as a window gives them: around 60 per second, now and then a slow one.
float windowFrameTime(int frame) {
    std::uint32_t h = static_cast<std::uint32_t>(frame) * 2654435761u;
    float jitter = static_cast<float>(h % 1000) / 1000.0f;
    return frame % 97 == 0 ? 0.09f : 1.0f / 75.0f + jitter * (1.0f / 40.0f - 1.0f / 75.0f);
}

// Plays 400 frames with a person's kind of input and records them.
Recorded recordCrash(long checkEvery) {
    Recorded out;
    RunRig rig(99);
    rig.build = testing_support::buildCrashScene;
    rig.prefs.setFloat("gravity", 1.3f);
    RunRecorder::Settings settings;
    settings.seed = 99;
    settings.checkEvery = checkEvery;
    settings.keepInMemory = true;
    std::string error;
    auto recorder = RunRecorder::start(rig.engine, *rig.presentation, rig.prefs, settings, error);
    EXPECT_TRUE(recorder) << error;
    rig.start();
    for (int f = 1; f <= 400; ++f) {
        if (f == 20) rig.script().hold("Jump");
        if (f == 140) rig.script().release("Jump");
        if (f == 90 || f == 200 || f == 201) rig.script().tap("Boom");
        if (f == 250) rig.script().click({100, 670}); // the throw button
        if (f == 300) rig.script().setHorizontal(-1);
        rig.frame(windowFrameTime(f));
        recorder->afterFrame();
        out.dumps.push_back(rig.dump());
    }
    EXPECT_EQ(recorder->finish(), "");
    out.text = recorder->copySoFar();
    return out;
}

RunFile parse(const std::string& text) {
    RunFileResult r = parseRunFile(text, "run.rec");
    if (!r.file) {
        ADD_FAILURE() << r.error;
        return {};
    }
    EXPECT_EQ(checkReplayable(*r.file, "run.rec"), "");
    return *r.file;
}

} // namespace

TEST(Replay, RepeatsARunRecordedAtAVaryingFrameTimeFrameForFrame) {
    Recorded run = recordCrash(1);
    RunFile file = parse(run.text);
    ASSERT_EQ(file.endFrame, 400);

    RunRig rig(*file.seed);
    rig.build = testing_support::buildCrashScene;
    Replay::fillStore(rig.prefs, file);
    Replay replay(rig.engine, *rig.presentation, rig.prefs, file);
    rig.start(*file.scene);
    std::size_t frame = 0;
    while (!replay.finished()) {
        rig.frame(replay.nextFrameTime(1.0f / 60.0f));
        replay.afterFrame();
        ASSERT_LT(frame, run.dumps.size());
        ASSERT_EQ(rig.dump(), run.dumps[frame]) << "the replay parts from the run at frame " << frame + 1;
        ++frame;
    }
    EXPECT_EQ(frame, 400u);
    EXPECT_EQ(replay.verdict(), "");

    // The run did what the input asked: the chain was pushed and thrown, three balls fell.
    platform::JsonValue dump = testing_support::parseJson(run.dumps.back());
    int crashes = 0;
    platform::JsonView objects = dump["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        platform::JsonView o = objects[i];
        if (o["path"].string() != "/Crash") continue;
        ++crashes;
        EXPECT_EQ(o["components"][0]["fields"]["balls"].integer(), 3);
        EXPECT_EQ(o["components"][0]["fields"]["throws"].integer(), 1);
        EXPECT_GT(o["components"][0]["fields"]["pushes"].integer(), 100);
        EXPECT_EQ(o["components"][0]["fields"]["gravity"].number(), 1.3);
    }
    EXPECT_EQ(crashes, 1) << "the dump holds the crash scene's object";
}

TEST(Replay, SaysAfterWhichFrameAReplayPartsFromItsRecording) {
    RunFile file = parse(recordCrash(50).text);
    // Another starting preference: the chain falls differently from the first step on.
    for (auto& e : file.preferences) {
        if (e.key == "gravity") e.value = 1.0f;
    }
    RunRig rig(*file.seed);
    rig.build = testing_support::buildCrashScene;
    Replay::fillStore(rig.prefs, file);
    Replay replay(rig.engine, *rig.presentation, rig.prefs, file);
    rig.start(*file.scene);
    while (!replay.finished()) {
        rig.frame(replay.nextFrameTime(1.0f / 60.0f));
        replay.afterFrame();
    }
    EXPECT_EQ(replay.verdict(), "the replay parted from its recording: the state differs after frame 50");
}
