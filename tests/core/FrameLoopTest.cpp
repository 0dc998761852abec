/*
 * Checks how the frame loop turns real time into scaled frame time and fixed steps. Tests set the
 * time scale and step, run frames, and count calls of the physics stage, which a lambda replaces,
 * beside those of a small counting behaviour.
 */
#include <gtest/gtest.h>

#include "tests/support/TestGame.h"

using namespace platform;
using namespace testing_support;

namespace {

class StepCounter : public Behaviour<StepCounter> {
public:
    static constexpr const char* kTypeName = "StepCounter";
    static void describe(Describe<StepCounter>&) {}
    int steps = 0;
    double stepTime = 0;
    void onFixedStep(float step) override {
        ++steps;
        stepTime += step;
    }
};

// The expected count is scale divided by step: 0.3 / 0.02 = 15, while 0.3 / 0.006 = 50.
struct StepCase {
    float scale, step;
    int stepsPerRealSecond;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, PerRealSecond) {
    TestGame game;
    auto& counter = game.scene().createObject("c").add<StepCounter>();
    game.time().setTimeScale(GetParam().scale);
    game.time().setFixedStep(GetParam().step);
    int steps = 0;
    game.loop.stages().physicsStep = [&](float) { ++steps; };
    game.frames(600); // 10 real seconds
    EXPECT_NEAR(steps / 10.0, GetParam().stepsPerRealSecond, 0.2);
    EXPECT_EQ(counter.steps, steps) << "a fixed-step hook runs before every physics step";
    // Scaled time can lag by a step not yet due, so the margin is a little over one 0.02 step.
    EXPECT_NEAR(counter.stepTime, 10.0 * GetParam().scale, 0.03);
}

// Slow motion keeps 50 steps per real second by shrinking the step with the scale.
INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         ::testing::Values(StepCase{1.0f, 0.02f, 50}, StepCase{0.3f, 0.006f, 50},
                                           StepCase{0.3f, 0.02f, 15}, StepCase{0.0f, 0.02f, 0}));

TEST(FrameLoop, CapsTheStepsOfASlowFrame) {
    TestGame game;
    int steps = 0;
    game.loop.stages().physicsStep = [&](float) { ++steps; };
    // Five seconds owe far more steps than one frame may run; the surplus is discarded, as the
    // next short frame shows.
    game.loop.runFrame(5.0f);
    EXPECT_EQ(steps, game.time().maxStepsPerFrame);
    steps = 0;
    game.loop.runFrame(0.02f);
    EXPECT_LE(steps, 2) << "the dropped time does not come back";
}

TEST(FrameLoop, FrameTimeIsScaledAndRealTimeIsNot) {
    TestGame game;
    game.time().setTimeScale(0.5f);
    game.frames(60);
    EXPECT_NEAR(game.time().time, 0.5, 1e-4);
    EXPECT_NEAR(game.time().realTime, 1.0, 1e-4);
    EXPECT_FLOAT_EQ(game.time().frameTime, 0.5f / 60.0f);
}

} // namespace
