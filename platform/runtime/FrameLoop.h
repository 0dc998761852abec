// One frame of the game, in order: answers of outside services → read input → fixed steps (each: fixed-step
// hooks, the physics step with its contact events) → set-up of new components → frame hooks → timed sequences
// whose wait is over → destructions and scene loads requested this frame → draw. Fixed steps cover
// accumulated scaled time, at most `Time::maxStepsPerFrame` of them per frame.
#pragma once

#include <functional>

#include "platform/core/Engine.h"

namespace platform {

class FrameLoop {
public:
    // What the subsystems plug into the frame. Any of them may be empty.
    struct Stages {
        // What outside services (downloads, SDKs) finished meanwhile, handed to the game on its thread.
        std::function<void()> deliverAnswers;
        std::function<void()> readInput;
        std::function<void(float step)> physicsStep; // steps the world and delivers its contact events
        std::function<void()> afterFrame;            // after the frame's game logic, before drawing
        std::function<void()> draw;
    };

    explicit FrameLoop(Engine& engine) : engine_(engine) {}

    Stages& stages() { return stages_; }
    void runFrame(float realFrameTime);
    int stepsLastFrame() const { return stepsLastFrame_; }
    // Scaled time not yet covered by a physics step.
    double accumulator() const { return accumulator_; }
    void setAccumulator(double seconds) { accumulator_ = seconds; }

private:
    Engine& engine_;
    Stages stages_;
    double accumulator_ = 0;
    int stepsLastFrame_ = 0;
};

} // namespace platform
