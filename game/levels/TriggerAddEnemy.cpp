/*
 * Hides the target in one of its first two callbacks, chosen by _on_start_trigger; the first
 * collider on the vehicle layer then shows it, swaps it for a copy if so set, and has the scene
 * destroy this trigger.
 */
#include "game/levels/TriggerAddEnemy.h"
#include "game/SceneTags.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace ragride {

void TriggerAddEnemy::describe(platform::Describe<TriggerAddEnemy>& d) {
    d.field("_target", &TriggerAddEnemy::_target)
        .field("_on_start_trigger", &TriggerAddEnemy::_on_start_trigger)
        .field("_is_instantiate", &TriggerAddEnemy::_is_instantiate)
        .field("_enemy", &TriggerAddEnemy::_enemy)
        .field("isActivateTrigger", &TriggerAddEnemy::isActivateTrigger);
}

void TriggerAddEnemy::onCreate() {
    if (!_on_start_trigger && _target) _target->setActive(false);
}

void TriggerAddEnemy::onSetUp() {
    // By now the target has been created: its own set-up waits until it is shown again.
    if (_on_start_trigger && _target) _target->setActive(false);
}

void TriggerAddEnemy::onTriggerEnter(platform::Collider& other) {
    if (other.object().layer != kVehicleLayer || isActivateTrigger || !_target) return;
    _target->setActive(true);
    isActivateTrigger = true;
    if (_is_instantiate && _enemy) {
        float turn = static_cast<float>(random().range(0, 360));
        // The position is read before the target is destroyed. The copy gets the template's own
        // rotation plus the random turn, not the target's rotation.
        platform::Vec3 at = _target->position();
        scene().instantiate(*_enemy, at, _enemy->localRotation() + turn);
        scene().destroy(*_target);
    }
    scene().destroy(*this);
}

} // namespace ragride
