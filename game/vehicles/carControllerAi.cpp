#include "game/vehicles/carControllerAi.h"

#include <algorithm>

#include "game/SceneTags.h"
#include "game/camera/Camera2DFollow.h"
#include "game/vehicles/Nitro.h"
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
        if (!wheel || curSpeed >= speedF) return;
        curSpeed += stepSpeed;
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
    for (auto& strip : strips_) {
        if (strip) body_->addForce({strip->speed, 0});
    }
}

void carControllerAi::onTriggerEnter(platform::Collider& other) {
    platform::SceneObject& area = other.object();
    if (area.tag == kNitroTag) {
        if (auto* strip = area.get<Nitro>()) strips_.emplace_back(strip);
    }
    if (area.tag == kFinishTag) {
        if (auto* camera = scene().findFirst<Camera2DFollow>()) camera->setEnabled(false);
    }
}

void carControllerAi::onTriggerExit(platform::Collider& other) {
    platform::SceneObject& area = other.object();
    if (area.tag != kNitroTag) return;
    Nitro* strip = area.get<Nitro>();
    auto it = std::find_if(strips_.begin(), strips_.end(), [&](auto& s) { return s.get() == strip; });
    if (it != strips_.end()) strips_.erase(it);
    std::erase_if(strips_, [](auto& s) { return !s; });
}

} // namespace ragride
