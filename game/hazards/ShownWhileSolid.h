// Shows the sprites of its object and its children only while a linked collider is on, so that a
// part whose shape a machine switches (a ramp that swaps its shape) looks the way it collides.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"

namespace ragride {

class ShownWhileSolid : public platform::Behaviour<ShownWhileSolid> {
public:
    static constexpr const char* kTypeName = "ShownWhileSolid";
    static void describe(platform::Describe<ShownWhileSolid>& d) {
        d.field("collider", &ShownWhileSolid::collider);
    }

    platform::Ref<platform::Collider> collider;

    void onSetUp() override;
    void onFrame(float frameTime) override;

private:
    std::vector<platform::Ref<platform::Sprite>> sprites_;
};

} // namespace ragride
