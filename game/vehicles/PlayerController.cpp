/*
 * Turns input into one signed motor speed and writes it to the wheel joints. Each frame runs in a
 * fixed order: a positive speed decays, gas adds, brake subtracts, then GoWheels hands the result
 * out. The steps are per frame, not per second.
 */
#include "game/vehicles/PlayerController.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/WheelJoint.h"

namespace ragride {

namespace {
constexpr float kDecay = 10;
constexpr float kGasStep = 15;
constexpr float kBrakeStep = 15;
} // namespace

void PlayerController::describe(platform::Describe<PlayerController>& d) {
    d.field("_wheels", &PlayerController::_wheels)
        .field("currentSpeed", &PlayerController::currentSpeed)
        .field("maxSpeed", &PlayerController::maxSpeed)
        .operation("GoWheels", &PlayerController::GoWheels);
}

void PlayerController::onSetUp() {
    currentSpeed = 0;
    GoWheels();
}

void PlayerController::onFrame(float) {
    if (currentSpeed > 0) currentSpeed -= kDecay;
    auto* input = engine().find<platform::Input>();
    if (input && input->escapePressed()) engine().loadScene(scene().index());
    float axis = input ? input->horizontalAxis() : 0;
    if ((input && input->held("Jump")) || axis > 0) {
        // The limit is tested before the step. With maxSpeed 100, held gas gives 15, 20, 25 and so
        // on, then hovers between 100 and 110.
        if (currentSpeed < maxSpeed) currentSpeed += kGasStep;
    }
    // Negative speeds neither decay nor fall further: the first value below zero is kept.
    if ((input && input->held("Brake")) || axis < 0) {
        // From 20, a braking frame decays to 10 and lands on -5.
        if (currentSpeed >= 0) currentSpeed -= kBrakeStep;
    }
    GoWheels();
}

void PlayerController::GoWheels() {
    for (auto& wheel : _wheels) {
        auto* joint = wheel ? wheel->get<platform::WheelJoint>() : nullptr;
        if (!joint) continue;
        platform::JointMotor motor = joint->motor;
        motor.speed = currentSpeed;
        joint->setMotor(motor);
    }
}

} // namespace ragride
