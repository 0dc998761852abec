/*
 * Welds two bodies at the resolved anchors and sets how far the weld gives in rotation. The spring
 * is computed after the joint exists because it needs both bodies, and again on each
 * refreshSpring.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/physics/internal/JointAnchors.h"

namespace platform {

namespace {

void applySpring(const FixedJoint& f, b2WeldJoint* j) {
    if (!j) return;
    float stiffness = 0, damping = 0;
    // Box2D takes stiffness 0 as a rigid weld. Otherwise stiffness grows with rotational inertia:
    // inertia 2 against a static body at 1 Hz gives 2 * (2 * pi)^2, about 79, so changed masses
    // need a refresh.
    if (f.frequency > 0) {
        b2AngularStiffness(stiffness, damping, f.frequency, f.dampingRatio > 0 ? f.dampingRatio : 0.0f,
                           j->GetBodyA(), j->GetBodyB());
    }
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

} // namespace

void FixedJoint::describe(Describe<FixedJoint>& d) {
    describeCommon(d);
    d.field("frequency", &FixedJoint::frequency).field("dampingRatio", &FixedJoint::dampingRatio);
}

void FixedJoint::build(physics_internal::JointBuild& b) {
    auto anchors = physics_internal::resolveAnchors(*this, b);
    b2WeldJointDef def;
    def.bodyA = b.connected;
    def.bodyB = b.own;
    def.localAnchorA = anchors.localA;
    def.localAnchorB = anchors.localB;
    def.referenceAngle = physics_internal::referenceAngle(b);
    def.collideConnected = enableCollision;
    auto* j = static_cast<b2WeldJoint*>(b.world.CreateJoint(&def));
    applySpring(*this, j);
    b.result = j;
}

void FixedJoint::refreshSpring() {
    applySpring(*this, static_cast<b2WeldJoint*>(physics_internal::jointOf(*this)));
}

} // namespace platform
