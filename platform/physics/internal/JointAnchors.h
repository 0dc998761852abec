// Where a joint holds its two bodies, worked out from the component's anchors when it is made.
#pragma once

#include "platform/physics/Joint.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform::physics_internal {

struct Anchors {
    b2Vec2 localA; // on the connected body (or the world's ground body)
    b2Vec2 localB; // on the joint's own body
    b2Vec2 worldA;
    b2Vec2 worldB;
};

// With autoConfigureConnectedAnchor the connected anchor is where the own anchor is now, and the
// component's connectedAnchor field is updated to it.
Anchors resolveAnchors(Joint& joint, const JointBuild& build);

// The joint's own body's rotation relative to the connected one, in radians: the joint's zero angle.
inline float referenceAngle(const JointBuild& build) {
    return build.own->GetAngle() - build.connected->GetAngle();
}

} // namespace platform::physics_internal
