// An item held by a fixed joint, typically on the vehicle ("items: up", picked up): a hit from
// anything but the vehicle itself at a relative speed above 6 units/s destroys the joint, and the item
// is free for good. Its type is named "Items.Up" in the scene files.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/RigidBody.h"

namespace ragride::Items {

class Up : public platform::Behaviour<Up> {
public:
    static constexpr const char* kTypeName = "Items.Up";
    static void describe(platform::Describe<Up>& d) {
        d.field("_joint", &Up::_joint).field("_body", &Up::_body);
    }

    platform::Ref<platform::FixedJoint> _joint;
    platform::Ref<platform::RigidBody> _body;

    void onSetUp() override;
    void onCollisionBegin(const platform::Collision& collision) override;
};

} // namespace ragride::Items
