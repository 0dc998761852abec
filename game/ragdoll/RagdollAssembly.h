// The two steps that turn a tree of bone objects into a working ragdoll: the foot joints get their
// angle limits corrected by bone name, and the figure's own colliders stop colliding with each
// other, so that only contacts with the rest of the world remain.
#pragma once

#include <vector>

#include "platform/core/Recycled.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/HingeJoint.h"

namespace ragride {

// One column of the foot correction: an offset added to both limits of "foot_l", "foot_r" and
// "foot_low2", and the two limits written over those of "foot_low" (lower above upper, as listed).
struct FootCorrection {
    float footOffset;
    float lowLower;
    float lowUpper;
};

inline constexpr FootCorrection kHeroFeet{-90, 90, 0};
inline constexpr FootCorrection kEnemyFeet{90, 0, -90};

// Collects every hinge joint on `root` and its active descendants, in hierarchy order, into `hinges`
// (emptied first), and corrects the foot joints among them.
void correctFeet(platform::SceneObject& root, const FootCorrection& column,
                 platform::RecycledVector<platform::Ref<platform::HingeJoint>>& hinges);

// Stops every pair of colliders on `root` and its active descendants (any shape, triggers included)
// from colliding. Returns the number of pairs; nothing is ignored without a physics world.
int ignoreSelfCollision(platform::SceneObject& root);

} // namespace ragride
