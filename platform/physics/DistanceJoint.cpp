/*
 * Creates a Box2D distance joint and keeps its length in step with the distance field. The build
 * resolves the anchors, may measure the distance from them, creates the joint and then sets its
 * length through the same helper that later changes use.
 */
#include "platform/physics/DistanceJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/JointAnchors.h"

namespace platform {

namespace {

void applyLength(const DistanceJoint& d, b2DistanceJoint* j) {
    if (!j) return;
    // The field keeps what was set; Box2D gets b2_linearSlop for anything smaller and 1 for NaN or
    // infinity.
    float length = std::isfinite(d.distance) ? std::max(d.distance, b2_linearSlop) : 1.0f;
    // Widen before narrowing so Box2D never sees min > max.
    j->SetMaxLength(std::max(length, j->GetMaxLength()));
    // From 5 to 2, the maximum stays 5 until the minimum is 2, then drops to 2.
    j->SetMinLength(d.maxDistanceOnly ? 0.0f : length);
    j->SetMaxLength(length);
    j->SetLength(length);
}

} // namespace

void DistanceJoint::describe(Describe<DistanceJoint>& d) {
    describeCommon(d);
    d.field("distance", &DistanceJoint::distance)
        .field("autoConfigureDistance", &DistanceJoint::autoConfigureDistance)
        .field("maxDistanceOnly", &DistanceJoint::maxDistanceOnly);
}

void DistanceJoint::build(physics_internal::JointBuild& b) {
    auto anchors = physics_internal::resolveAnchors(*this, b);
    // Overwrites the field at each build: anchors at (0, 0) and (3, 4) make it 5.
    if (autoConfigureDistance) distance = (anchors.worldA - anchors.worldB).Length();
    b2DistanceJointDef def;
    def.bodyA = b.connected;
    def.bodyB = b.own;
    def.localAnchorA = anchors.localA;
    def.localAnchorB = anchors.localB;
    def.collideConnected = enableCollision;
    auto* j = static_cast<b2DistanceJoint*>(b.world.CreateJoint(&def));
    applyLength(*this, j);
    b.result = j;
}

void DistanceJoint::setDistance(float d) {
    distance = d;
    applyLength(*this, static_cast<b2DistanceJoint*>(physics_internal::jointOf(*this)));
}

float DistanceJoint::currentDistance() const {
    return (worldAnchor() - connectedWorldAnchor()).length();
}

} // namespace platform
