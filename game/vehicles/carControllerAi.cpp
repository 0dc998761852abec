/*
 * Ramps the wheel motors in the frame callback and applies strip pushes in the fixed step. The
 * ramp's progress lives in curSpeed, which carries over between frames. Trigger enter and exit
 * feed strips_, whose speeds the fixed step turns into forces.
 */
#include "game/vehicles/carControllerAi.h"

#include "game/SceneTags.h"
#include "game/camera/Camera2DFollow.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace ragride {

void carControllerAi::describe(platform::Describe<carControllerAi>& d) {
    d.field("frontwheel", &carControllerAi::frontwheel)
        .field("backwheel", &carControllerAi::backwheel)
        .field("motorFront", &carControllerAi::motorFront)
        .field("motorBack", &carControllerAi::motorBack)
        .field("speedF", &carControllerAi::speedF)
        .field("speedB", &carControllerAi::speedB)
        .field("torqueF", &carControllerAi::torqueF)
        .field("torqueB", &carControllerAi::torqueB)
        .field("stepSpeed", &carControllerAi::stepSpeed)
        .field("curSpeed", &carControllerAi::curSpeed)
        .field("TractionFront", &carControllerAi::TractionFront)
        .field("TractionBack", &carControllerAi::TractionBack);
}

void carControllerAi::onSetUp() {
    body_ = get<platform::RigidBody>();
}

void carControllerAi::onFrame(float) {
    // curSpeed is shared: with both wheels driven the rear wheel sees the value the front raised.
    auto ramp = [&](platform::JointMotor& motor, platform::WheelJoint* wheel) {
        // A missing wheel returns before the increment, so it uses up none of the shared ramp.
        if (!wheel || curSpeed >= speedF) return;
        curSpeed += stepSpeed;
        // The motor speed sums the ramp values, so it can end well above speedF. From zero, with
        // speedF 100, stepSpeed 10 and both wheels driven, five frames bring the front to
        // 10+30+50+70+90 = 250 and the rear to 20+40+60+80+100 = 300.
        motor.speed += curSpeed;
        motor.maxTorque = torqueF;
        wheel->setMotor(motor);
    };
    if (TractionFront) ramp(motorFront, frontwheel.get());
    if (TractionBack) ramp(motorBack, backwheel.get());
}

void carControllerAi::onFixedStep(float) {
    if (!body_) return;
    // A plain force, not an acceleration: a heavy self-driving vehicle gains less from a strip.
    strips_.eachSpeed([&](float speed) { body_->addForce({speed, 0}); });
}

void carControllerAi::onTriggerEnter(platform::Collider& other) {
    strips_.enter(other.object());
    if (other.object().tag == kFinishTag) {
        if (auto* camera = scene().findFirst<Camera2DFollow>()) camera->setEnabled(false);
    }
}

void carControllerAi::onTriggerExit(platform::Collider& other) {
    strips_.exit(other.object());
}

} // namespace ragride
