// Drives the player's vehicle by itself, for demonstrations and headless runs: gas from the first
// frame, and the turn button when the vehicle lies on its back, has broken up or is stuck.
#pragma once

#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace ragride {

class Autopilot {
public:
    explicit Autopilot(platform::ScriptedInput& script) : script_(script) {}

    // Chooses the buttons for the next frame from the scene as the last frame left it.
    void beforeFrame(platform::Engine& engine);

private:
    platform::ScriptedInput& script_;
    bool started_ = false;
    double upsideDownSince_ = -1;
    double brokenSince_ = -1;
    double stuckSince_ = -1; // when the vehicle last got further than ever before, by a margin
    float furthest_ = 0;
    double quietUntil_ = 0; // after a turn, give the new vehicle time to land
};

} // namespace ragride
