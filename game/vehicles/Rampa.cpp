/*
 * Swaps two ramp colliders through one helper, which set-up and the trigger call with opposite
 * arguments.
 */
#include "game/vehicles/Rampa.h"

#include "game/SceneTags.h"

namespace ragride {

void Rampa::describe(platform::Describe<Rampa>& d) {
    d.field("_rampa", &Rampa::_rampa);
}

void Rampa::use(std::size_t shown, std::size_t hidden) {
    // An index past the list or an empty slot is skipped by itself.
    if (hidden < _rampa.size() && _rampa[hidden]) _rampa[hidden]->setEnabled(false);
    if (shown < _rampa.size() && _rampa[shown]) _rampa[shown]->setEnabled(true);
}

void Rampa::onSetUp() {
    use(0, 1);
}

void Rampa::onTriggerEnter(platform::Collider& other) {
    if (other.object().layer == kVehicleLayer) use(1, 0);
}

} // namespace ragride
