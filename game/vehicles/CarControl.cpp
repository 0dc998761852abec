#include "game/vehicles/CarControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/HingeJoint.h"

namespace ragride {

namespace {
constexpr float kCentreDrop = 1;

platform::HingeJoint* hingeOf(const platform::Ref<platform::SceneObject>& wheel) {
    return wheel ? wheel->get<platform::HingeJoint>() : nullptr;
}
} // namespace

void CarControl::describe(platform::Describe<CarControl>& d) {
    d.field("RightWheel", &CarControl::RightWheel).field("LeftWheel", &CarControl::LeftWheel);
}

void CarControl::onSetUp() {
    body_ = get<platform::RigidBody>();
    if (body_) body_->setCenterOfMass(body_->centerOfMass() - platform::Vec2{0, kCentreDrop});
}

void CarControl::onFixedStep(float) {
    auto* input = engine().find<platform::Input>();
    float axis = input ? input->horizontalAxis() : 0;
    float h = axis > 0 ? 1.0f : axis < 0 ? -1.0f : 0.0f; // the raw axis: full left, none or full right

    platform::HingeJoint* left = hingeOf(LeftWheel);
    platform::HingeJoint* right = hingeOf(RightWheel);
    if (left) {
        // Without throttle the motor has no torque and the wheels roll freely.
        platform::JointMotor motor = left->motor;
        motor.maxTorque = h != 0 ? kMotorTorque : 0;
        motor.speed = kWheelSpeed * h;
        for (platform::HingeJoint* wheel : {left, right}) {
            if (!wheel) continue;
            wheel->setMotor(motor);
            wheel->setUseMotor(h != 0);
        }
    }
    if (!body_) return;
    body_->addTorque(kTiltTorque * h);

    if (input && input->held("Fire1")) {
        float a = platform::deltaAngle(body_->rotation(), 0);
        if (std::fabs(a) > kUprightSlack) {
            body_->addTorque(a * a * a, platform::ForceMode::VelocityChange);
            // The kick is a spin towards upright, never faster than the fastest it may turn.
            body_->setAngularVelocity(std::clamp(body_->angularVelocity(), -kMaxKickSpin, kMaxKickSpin));
        }
    }
}

} // namespace ragride
