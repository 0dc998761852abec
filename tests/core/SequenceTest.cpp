/*
 * Checks that sequences, coroutines started by a component, resume with the frames and end with
 * their owner. Waiter's coroutines leave times, counts and a finished flag behind, which the tests
 * read after running frames. The engine's list of sequences must be empty once they have completed
 * or been ended.
 */
#include <gtest/gtest.h>

#include "tests/support/TestGame.h"

using namespace platform;
using namespace testing_support;

namespace {

class Waiter : public Behaviour<Waiter> {
public:
    static constexpr const char* kTypeName = "Waiter";
    static void describe(Describe<Waiter>&) {}

    double realStart = -1, realEnd = -1;
    int steps = 0;
    bool finished = false;

    Sequence waitOnce(double seconds) {
        realStart = engine().time().realTime;
        co_await wait(seconds);
        realEnd = engine().time().realTime;
        finished = true;
    }
    Sequence countFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counts before it waits, so n steps need n frames to finish: the last frame only
            // leaves the loop.
            ++steps;
            co_await nextFrame();
        }
        finished = true;
    }
};

struct Sequences : ::testing::Test {
    TestGame game;
    // Initialised from game, which therefore has to be declared first.
    Waiter& waiter = game.scene().createObject("w").add<Waiter>();
};

TEST_F(Sequences, AWaitRunsOnScaledTime) {
    game.time().setTimeScale(0.3f);
    waiter.startSequence(waiter.waitOnce(0.5));
    game.frames(200);
    ASSERT_TRUE(waiter.finished);
    // 0.5 s of game time at scale 0.3 takes 1.67 s of real time, and the wait can end only on a
    // frame, up to 1/60 s later.
    EXPECT_NEAR(waiter.realEnd - waiter.realStart, 0.5 / 0.3, 1.0 / 60.0 + 1e-6);
}

TEST_F(Sequences, AtTimeScaleZeroAWaitNeverEnds) {
    game.time().setTimeScale(0);
    waiter.startSequence(waiter.waitOnce(0.01));
    game.frames(600);
    EXPECT_FALSE(waiter.finished);
    game.time().setTimeScale(1);
    // Two frames give 0.033 s, enough for the whole wait of 0.01 s.
    game.frames(2);
    EXPECT_TRUE(waiter.finished);
}

TEST_F(Sequences, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    waiter.startSequence(waiter.countFrames(3));
    EXPECT_EQ(waiter.steps, 1);
    game.frames(1);
    EXPECT_EQ(waiter.steps, 2);
    game.frames(2);
    EXPECT_EQ(waiter.steps, 3);
    EXPECT_TRUE(waiter.finished);
    EXPECT_EQ(game.engine.sequences().size(), 0u);
}

TEST_F(Sequences, EndWithTheirOwner) {
    waiter.startSequence(waiter.waitOnce(0.1));
    game.scene().destroy(waiter);
    game.frames(30);
    EXPECT_EQ(game.engine.sequences().size(), 0u);

    auto& other = game.scene().createObject("x").add<Waiter>();
    other.startSequence(other.waitOnce(0.1));
    other.object().setActive(false);
    game.frames(30);
    // Thirty frames are 0.5 s, so a surviving wait would have completed and set the flag.
    EXPECT_FALSE(other.finished) << "a deactivated object's sequences end";
    EXPECT_EQ(game.engine.sequences().size(), 0u);

    auto& third = game.scene().createObject("y").add<Waiter>();
    third.startSequence(third.waitOnce(0.1));
    game.engine.loadScene(0);
    game.frames(30);
    EXPECT_EQ(game.engine.sequences().size(), 0u) << "and with the scene";
}

} // namespace
