// Game time as the frame loop keeps it. The game sets the time scale and the fixed step; frame time
// and the clock that timed sequences wait on are scaled, so slow motion slows them and 0 stops them.
#pragma once

namespace platform {

struct Time {
    float timeScale = 1;      // set by the game; 0 pauses
    float fixedStep = 0.02f;  // game seconds covered by one physics step; set by the game
    int maxStepsPerFrame = 8; // a slow frame drops the rest rather than snowballing

    float frameTime = 0;     // scaled seconds of this frame
    float realFrameTime = 0; // unscaled seconds of this frame
    double time = 0;         // scaled seconds since the engine started
    double realTime = 0;     // unscaled seconds since the engine started
    long frameCount = 0;     // frames started so far
    long stepCount = 0;      // physics steps taken so far

    float stepAccumulator = 0; // scaled time not yet covered by a step
    // The wall clock when the engine started, in Unix seconds; the app sets it (a replay to the
    // recorded one). The game reads dates only through wallClock(), so that a replay sees the same.
    double wallClockStart = 0;
    double wallClock() const { return wallClockStart + realTime; }
    // How far drawing is between the last two physics steps (0 = at the previous, 1 = at the last).
    float interpolation() const { return fixedStep > 0 ? stepAccumulator / fixedStep : 1; }

    void setTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    void setFixedStep(float step) { fixedStep = step < kMinFixedStep ? kMinFixedStep : step; }

    static constexpr float kMinFixedStep = 0.0001f;
};

} // namespace platform
