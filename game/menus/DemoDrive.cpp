#include "game/menus/DemoDrive.h"

#include <cmath>

#include "game/menus/CamEffect.h"
#include "game/menus/MMenuRespawn.h"
#include "game/menus/TracktorMenu.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/carController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

namespace ragride {

void DemoDrive::describe(platform::Describe<DemoDrive>& d) {
    d.field("gas", &DemoDrive::gas)
        .field("giveUpSeconds", &DemoDrive::giveUpSeconds)
        .field("headway", &DemoDrive::headway)
        .field("breakUp", &DemoDrive::breakUp);
}

void DemoDrive::onCreate() {
    // The root is created before its parts, so their player-facing components are off before they
    // would start.
    platform::SceneObject& root = object();
    for (carController* car : root.componentsInChildren<carController>(true)) {
        if (!car_) car_ = car;
        car->setEnabled(false);
    }
    for (platform::AudioSource* sound : root.componentsInChildren<platform::AudioSource>(true))
        sound->setEnabled(false);
    if (!breakUp) {
        for (Chassis* part : root.componentsInChildren<Chassis>(true))
            part->setEnabled(false);
    }
}

void DemoDrive::onSetUp() {
    if (car_) furthest_ = car_->object().position().x;
}

void DemoDrive::onFrame(float frameTime) {
    carController* car = car_.get();
    if (!car) return;
    // The gas ramp of the player's controller: the shared ramp value is added to each driven wheel's
    // motor speed (negative: forwards) until it reaches the gas limit.
    auto ramp = [&](platform::JointMotor& motor, platform::WheelJoint* wheel) {
        if (!wheel || curSpeed_ >= car->speedF * gas) return;
        curSpeed_ += car->stepSpeed;
        motor.speed -= curSpeed_;
        motor.maxTorque = car->torqueF * gas;
        wheel->setMotor(motor);
    };
    if (car->TractionFront) ramp(front_, car->frontwheel.get());
    if (car->TractionBack) ramp(back_, car->backwheel.get());

    float x = car->object().position().x;
    if (std::fabs(x - furthest_) >= headway) {
        furthest_ = x;
        stuck_ = 0;
    } else {
        stuck_ += frameTime;
    }
    if (giveUpSeconds > 0 && stuck_ > giveUpSeconds && !gaveUp_) giveUp();
}

void DemoDrive::giveUp() {
    gaveUp_ = true;
    if (auto* lying = object().componentInChildren<TracktorMenu>()) {
        if (lying->resp) return; // already on its way out
        lying->resp = true;
        if (auto* fades = scene().findFirst<CamEffect>()) fades->PlayScreenBlack(&lying->object());
    } else if (auto* parade = scene().findFirst<MMenuRespawn>()) {
        scene().destroy(object().root());
        parade->Respawn();
    }
}

} // namespace ragride
