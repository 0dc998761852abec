/*
 * Gathers the type descriptions of the concrete physics components into one list, so that a caller
 * can take them all without including each header.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/AreaEffector.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/IgnoreCollisions.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SliderJoint.h"
#include "platform/physics/WheelJoint.h"

namespace platform {

// A component type missing here is missing from the result, so add new ones by hand. Collider and
// Joint are left out because they are abstract. The vector holds addresses of what TypeInfo::of
// refers to and owns none of it.
std::vector<const TypeInfo*> physicsComponentTypes() {
    return {
        &TypeInfo::of<RigidBody>(),       &TypeInfo::of<BoxCollider>(),     &TypeInfo::of<CircleCollider>(),
        &TypeInfo::of<CapsuleCollider>(), &TypeInfo::of<PolygonCollider>(), &TypeInfo::of<HingeJoint>(),
        &TypeInfo::of<WheelJoint>(),      &TypeInfo::of<SliderJoint>(),     &TypeInfo::of<DistanceJoint>(),
        &TypeInfo::of<FixedJoint>(),      &TypeInfo::of<AreaEffector>(),    &TypeInfo::of<PhysicsSettings>(),
        &TypeInfo::of<IgnoreCollisions>()};
}

} // namespace platform
