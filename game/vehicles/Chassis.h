// A part of a vehicle that can come off (a panel, a wheel, the body itself). The first hard contact
// of any part with something that is not ground throws the rider off and makes every part of the
// vehicle come off at once, each with a puff of smoke.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"

namespace ragride {

class Chassis : public platform::Behaviour<Chassis> {
public:
    static constexpr const char* kTypeName = "Chassis";
    static void describe(platform::Describe<Chassis>& d);

    bool _detach = false;                     // this part has come off (for good)
    platform::Ref<platform::RigidBody> _body; // this part's rigid body

    // Makes every part of this vehicle come off.
    void DestroyVechicle(float _force);
    // Makes this part come off.
    void DetachChassis(float _force);

    void onSetUp() override;
    void onCollisionBegin(const platform::Collision& collision) override;

    // Impact strength of a contact: the part's speed along the contact normal times its mass.
    static float impactStrength(const platform::Collision& collision, const platform::RigidBody& body);
    // The vehicle under `root` has broken up: one of its parts has come off (they all do at once).
    static bool brokenUp(const platform::SceneObject& root);
};

} // namespace ragride
