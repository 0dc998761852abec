// A figure root whose whole job is assembly: it corrects the foot joints at creation and stops the
// figure's colliders from colliding with each other at set-up.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Recycled.h"
#include "platform/physics/HingeJoint.h"

namespace ragride {

class Hero : public platform::Behaviour<Hero> {
public:
    static constexpr const char* kTypeName = "Hero";
    static void describe(platform::Describe<Hero>& d) { d.field("hinges", &Hero::hinges); }

    platform::RecycledVector<platform::Ref<platform::HingeJoint>>
        hinges; // the rider's hinge joints, in hierarchy order

    void onCreate() override;
    // Set-up runs after every object of the scene exists, so colliders added to the figure by its
    // own creation hooks are paired too.
    void onSetUp() override { IgnoreBody(); }

private:
    void IgnoreBody();
};

} // namespace ragride
