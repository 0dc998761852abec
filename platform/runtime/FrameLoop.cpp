/*
 * Turns each real frame into a whole number of fixed steps and one round of frame hooks, carrying
 * the scaled time left over in accumulator_ to the next call.
 */
#include "platform/runtime/FrameLoop.h"

#include <cmath>

namespace platform {

void FrameLoop::runFrame(float realFrameTime) {
    Time& time = engine_.time();
    engine_.beginFrame(realFrameTime);
    if (stages_.deliverAnswers) stages_.deliverAnswers();
    if (stages_.readInput) stages_.readInput();

    // Components loaded since the last frame are set up before they see a step or a frame.
    engine_.scene().runSetUps();

    accumulator_ += time.frameTime;
    stepsLastFrame_ = 0;
    while (accumulator_ >= time.fixedStep) {
        if (stepsLastFrame_ == time.maxStepsPerFrame) {
            // Whole steps still owed are dropped and only the fraction stays. With 0.02 s steps
            // and a limit of 5, a backlog of 0.13 s runs five steps, and the remaining 0.03 s
            // becomes 0.01 s.
            accumulator_ = std::fmod(accumulator_, static_cast<double>(time.fixedStep));
            break;
        }
        float step = time.fixedStep;
        engine_.scene().runFixedStepHooks(step);
        if (stages_.physicsStep) stages_.physicsStep(step);
        accumulator_ -= step;
        ++stepsLastFrame_;
        ++time.stepCount;
    }
    time.stepAccumulator = static_cast<float>(accumulator_);

    engine_.scene().runSetUps();
    engine_.scene().runFrameHooks(time.frameTime);
    engine_.sequences().resumeDue();
    if (stages_.afterFrame) stages_.afterFrame();
    engine_.endFrame();
    if (stages_.draw) stages_.draw();
}

} // namespace platform
