// Slides its object along a direction at a speed, placed directly rather than pushed: conveyor plates,
// sliding walls. The curve scales the speed; it is read at the length of the frame, so a curve that
// rises with time makes a mover that runs faster at low frame rates.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Curve.h"

namespace ragride {

class Mover : public platform::Behaviour<Mover> {
public:
    static constexpr const char* kTypeName = "Mover";
    static void describe(platform::Describe<Mover>& d);

    float speed = 0; // world units per second before the curve's factor
    platform::Curve _curve;
    platform::Vec3 direction; // normalised before use; zero stands still

    void onFrame(float frameTime) override;
};

} // namespace ragride
