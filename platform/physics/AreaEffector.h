// A force field: while enabled, pushes every dynamic body whose solid colliders overlap the trigger
// colliders on this object (other triggers are not pushed). The force points at `forceAngle` degrees
// (relative to the object's rotation unless useGlobalAngle), with a strength of forceMagnitude plus a
// random amount in ±forceVariation, drawn anew for each body and step. It acts once per body, however
// many of its colliders are inside, from the first step it is on. A radial field pushes each body
// away from the object's origin instead (forceAngle then turns that direction), as a blast does.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

namespace physics_internal {
class WorldCore;
}

class AreaEffector : public Behaviour<AreaEffector> {
public:
    static constexpr const char* kTypeName = "AreaEffector";
    static void describe(Describe<AreaEffector>& d);

    float forceAngle = 0;
    float forceMagnitude = 0;
    float forceVariation = 0;
    bool useGlobalAngle = false;
    bool radial = false;

    void onEnable() override;
    void onDisable() override;

    // For the physics layer, before each step.
    void applyForces(physics_internal::WorldCore& core);

private:
    physics_internal::WorldCore* core_ = nullptr;
};

} // namespace platform
