#include "game/vehicles/TurnHint.h"

#include "game/levels/TransportManager.h"
#include "game/scoring/IGameManager.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/Tilt.h"
#include "game/vehicles/carController.h"
#include "platform/core/Scene.h"

namespace ragride {

namespace {
// Slower than this, the vehicle lies where it is rather than sliding or tumbling on.
constexpr float kLyingSpeed = 1.5f;
// Turned this far from upright, it lies on its side or its back.
constexpr float kOverturned = 90;
} // namespace

void TurnHint::describe(platform::Describe<TurnHint>& d) {
    d.field("_hint", &TurnHint::_hint).field("delay", &TurnHint::delay);
}

void TurnHint::onSetUp() {
    transport_ = scene().findFirst<TransportManager>();
    manager_ = scene().findFirst<IGameManager>();
    if (_hint) _hint->setActive(false);
}

bool TurnHint::lyingStuck() {
    if (!transport_ || !transport_->curCar || !manager_ || !manager_->play || manager_->finish) return false;
    platform::SceneObject& vehicle = *transport_->curCar;
    auto* car = vehicle.componentInChildren<carController>();
    if (!car || !car->_body) return false;
    if (car->fellOffTheLevel()) return true;
    if (car->_body->velocity().length() >= kLyingSpeed) return false;
    return Chassis::brokenUp(vehicle) || tiltFromUpright(car->_body->rotation()) > kOverturned;
}

void TurnHint::onFrame(float frameTime) {
    lyingFor_ = lyingStuck() ? lyingFor_ + frameTime : 0;
    bool show = lyingFor_ >= delay;
    if (_hint && _hint->activeSelf() != show) _hint->setActive(show);
}

} // namespace ragride
