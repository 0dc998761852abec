// Something that can burn (a vehicle body, a prop): touching oil lights a fire on it that moves with
// it and burns out after 5 s; oil touched while it burns changes nothing.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class Flammable : public platform::Behaviour<Flammable> {
public:
    static constexpr const char* kTypeName = "Flammable";
    static void describe(platform::Describe<Flammable>& d) { d.field("_fire", &Flammable::_fire); }

    platform::Ref<platform::SceneObject> _fire; // the fire burning on it now, or none

    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace ragride
