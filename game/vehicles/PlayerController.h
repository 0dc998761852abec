// A simpler drive for a vehicle root with wheel joints: gas and brake (or the keyboard's horizontal
// axis) move one motor speed shared by every wheel, which decays when gas is let go. Escape starts
// the scene again.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class PlayerController : public platform::Behaviour<PlayerController> {
public:
    static constexpr const char* kTypeName = "PlayerController";
    static void describe(platform::Describe<PlayerController>& d);

    std::vector<platform::Ref<platform::SceneObject>> _wheels; // each carries a wheel joint
    float currentSpeed = 0;                                    // the motor speed every wheel gets
    float maxSpeed = 0;                                        // gas stops raising currentSpeed here

    void onSetUp() override;
    void onFrame(float frameTime) override;

    // Gives every wheel's motor the current speed, keeping the torque its template set.
    void GoWheels();
};

} // namespace ragride
