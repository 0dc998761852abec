// The nitro strips a vehicle body is inside, kept from its trigger events: one entry per collider of
// the body that entered a strip, so a body with several colliders leaves a strip only when the last
// of them has.
#pragma once

#include <vector>

#include "game/vehicles/Nitro.h"
#include "platform/core/Recycled.h"
#include "platform/core/SceneObject.h"

namespace ragride {

class NitroStrips {
public:
    // The trigger area `area` was entered or left; areas that are not nitro strips are ignored.
    void enter(const platform::SceneObject& area);
    void exit(const platform::SceneObject& area);

    // Calls `push(speed)` with the push speed of each strip the body is inside, in the order they
    // were entered, strips that no longer exist left out. Asked every physics step: it builds no list.
    template <class Push>
    void eachSpeed(Push&& push) const {
        for (auto& strip : strips_)
            if (strip) push(strip->speed);
    }

private:
    // Recycled storage: the first strip a vehicle meets in play takes nothing from the heap.
    platform::RecycledVector<platform::Ref<Nitro>> strips_;
};

} // namespace ragride
