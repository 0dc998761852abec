// Drives a self-driving vehicle: ramps its wheel motors up to a limit from the start and keeps them
// there, with no input. It drives the opposite way to the player's vehicle (its motor speeds grow
// positive), is pushed by nitro strips, and stops the camera when it reaches a finish area. It has
// the player controller's tuning fields, of which it uses the gas ones.
#pragma once

#include "game/vehicles/NitroStrips.h"
#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelJoint.h"

namespace ragride {

class carControllerAi : public platform::Behaviour<carControllerAi> {
public:
    static constexpr const char* kTypeName = "carControllerAi";
    static void describe(platform::Describe<carControllerAi>& d);

    platform::Ref<platform::WheelJoint> frontwheel;
    platform::Ref<platform::WheelJoint> backwheel;
    platform::JointMotor motorFront{0, 0};
    platform::JointMotor motorBack{0, 0};
    float speedF = 0;    // the ramp runs while curSpeed is below this
    float speedB = 0;    // unused: it never brakes
    float torqueF = 0;   // the motors' maximum torque
    float torqueB = 0;   // unused
    float stepSpeed = 0; // ramp increment per frame and driven wheel
    float curSpeed = 0;
    bool TractionFront = true;
    bool TractionBack = true;

    void onSetUp() override;
    void onFrame(float frameTime) override;
    void onFixedStep(float step) override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

private:
    platform::Ref<platform::RigidBody> body_;
    NitroStrips strips_;
};

} // namespace ragride
