// The nitro strips a vehicle body is inside, kept from its trigger events: one entry per collider of
// the body that entered a strip, so a body with several colliders leaves a strip only when the last
// of them has.
#pragma once

#include <vector>

#include "game/vehicles/Nitro.h"
#include "platform/core/SceneObject.h"

namespace ragride {

class NitroStrips {
public:
    // The trigger area `area` was entered or left; areas that are not nitro strips are ignored.
    void enter(const platform::SceneObject& area);
    void exit(const platform::SceneObject& area);

    // The push speeds of the strips the body is inside, strips that no longer exist left out.
    std::vector<float> speeds() const;

private:
    std::vector<platform::Ref<Nitro>> strips_;
};

} // namespace ragride
