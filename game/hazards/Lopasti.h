// Rotor blades: turn clockwise at a fixed 250 degrees per second of game time, placed directly rather
// than pushed, so whatever the blades meet is struck by them.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

// Lopasti: rotor blades.
class Lopasti : public platform::Behaviour<Lopasti> {
public:
    static constexpr const char* kTypeName = "Lopasti";
    static void describe(platform::Describe<Lopasti>&) {}

    static constexpr float kDegreesPerSecond = 250;

    void onFrame(float frameTime) override;
};

} // namespace ragride
