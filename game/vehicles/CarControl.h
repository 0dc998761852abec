// A small arcade car: the keyboard's horizontal axis drives two hinge-joint wheel motors and tilts
// the body, and "Fire1" kicks the body back towards upright. Its centre of mass sits one unit low,
// so it lands on its wheels more often than not.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"

namespace ragride {

class CarControl : public platform::Behaviour<CarControl> {
public:
    static constexpr const char* kTypeName = "CarControl";
    static void describe(platform::Describe<CarControl>& d);

    platform::Ref<platform::SceneObject> RightWheel; // carries a hinge joint to the body
    platform::Ref<platform::SceneObject> LeftWheel;

    // Motor: torque while driving and wheel speed per unit of axis (degrees per second; negative
    // rolls towards +x). Body tilt per unit of axis; uprighting kick below this tilt it leaves alone;
    // fastest spin the kick gives.
    static constexpr float kMotorTorque = 30;
    static constexpr float kWheelSpeed = -4000;
    static constexpr float kTiltTorque = -3000;
    static constexpr float kUprightSlack = 10;
    static constexpr float kMaxKickSpin = 7 * 180 / 3.14159265f;

    void onSetUp() override;
    void onFixedStep(float step) override;

private:
    platform::Ref<platform::RigidBody> body_;
};

} // namespace ragride
