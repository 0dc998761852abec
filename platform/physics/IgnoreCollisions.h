// Keeps groups of objects from colliding with each other, once at set-up: every collider on or under
// an object of one group (inactive ones included) stops colliding with every collider on or under the
// objects of each other group. Within a group nothing changes. A vehicle says "the riders never touch
// the vehicle" in one line instead of listing every pair of colliders.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform {

class IgnoreCollisions : public Behaviour<IgnoreCollisions> {
public:
    static constexpr const char* kTypeName = "IgnoreCollisions";
    static void describe(Describe<IgnoreCollisions>& d) { d.field("groups", &IgnoreCollisions::groups); }

    RecycledVector<RecycledVector<Ref<SceneObject>>> groups;

    void onSetUp() override;
    // How many pairs of colliders the last set-up switched off.
    int pairs() const { return pairs_; }

private:
    int pairs_ = 0;
};

} // namespace platform
