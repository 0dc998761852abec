/*
 * Carries a joint from component to Box2D and back. Enabling acquires a state from the world core
 * and requests the Box2D joint; disabling destroys that joint but keeps the state for the next
 * enable, and destruction releases it. Anchor and reaction queries read the live joint when it is
 * active, and the anchors otherwise come from the object transforms.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/JointAnchors.h"

namespace platform {

// state_ is not copied and starts null, so the copy acquires its own state and never releases the
// original's.
Joint::Joint(const Joint& o)
    : Component(o), connectedBody(o.connectedBody), anchor(o.anchor), connectedAnchor(o.connectedAnchor),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor), enableCollision(o.enableCollision) {}

Joint::~Joint() {
    if (state_) state_->core->releaseJoint(state_);
}

RigidBody* Joint::body() const {
    return object().get<RigidBody>();
}

void Joint::onEnable() {
    if (!state_) {
        PhysicsWorld* world = engine().find<PhysicsWorld>();
        if (!world) return;
        state_ = world->core().acquireJoint(*this);
    }
    state_->core->requestJoint(state_);
}

void Joint::onDisable() {
    if (state_) state_->core->destroyJoint(state_);
}

void Joint::onDestroy() {
    if (state_) state_->core->releaseJoint(state_);
}

void Joint::setConnectedBody(RigidBody* other) {
    connectedBody.reset(other);
    if (!state_) return;
    // Cleared before the new request, since the joint now has a new target. Without a state,
    // storing the reference is enough.
    state_->connectedLost = false;
    state_->core->destroyJoint(state_);
    if (isActiveAndEnabled()) state_->core->requestJoint(state_);
}

void Joint::remake() {
    // A joint not made yet needs no remake, as it will be built from the current fields.
    if (!state_ || !state_->joint) return;
    state_->core->destroyJoint(state_);
    state_->core->requestJoint(state_);
}

bool Joint::isActive() const {
    return state_ && state_->joint && state_->joint->IsEnabled();
}

Vec2 Joint::worldAnchor() const {
    // The own body is always Box2D's body B; a build that swapped them would swap both anchor
    // queries.
    if (isActive()) return physics_internal::fromB2(state_->joint->GetAnchorB());
    return object().transformPoint(anchor);
}

Vec2 Joint::connectedWorldAnchor() const {
    if (isActive()) return physics_internal::fromB2(state_->joint->GetAnchorA());
    if (RigidBody* other = connectedBody.get()) return other->object().transformPoint(connectedAnchor);
    return connectedAnchor;
}

Vec2 Joint::reactionForce(float step) const {
    // Written as a negation so that NaN is refused along with 0 and negative steps. Box2D wants
    // the inverse step: an impulse of 3 over 0.02 s is 3 * 50 = 150 N.
    if (!isActive() || !(step > 0)) return {};
    return physics_internal::fromB2(state_->joint->GetReactionForce(1.0f / step));
}

float Joint::reactionTorque(float step) const {
    if (!isActive() || !(step > 0)) return 0;
    return state_->joint->GetReactionTorque(1.0f / step);
}

namespace physics_internal {

Anchors resolveAnchors(Joint& joint, const JointBuild& build) {
    Anchors a;
    a.worldB = toB2(build.ownObject->transformPoint(joint.anchor));
    if (joint.autoConfigureConnectedAnchor) {
        a.worldA = a.worldB;
        // Written back to the field in the connected object's frame. With no rotation or scale, an
        // anchor at world (3, 0) and a connected object at (5, 0) give (-2, 0).
        joint.connectedAnchor = build.connectedObject
                                    ? build.connectedObject->inverseTransformPoint(fromB2(a.worldB))
                                    : fromB2(a.worldB);
    } else {
        a.worldA = toB2(build.connectedObject ? build.connectedObject->transformPoint(joint.connectedAnchor)
                                              : joint.connectedAnchor);
    }
    // Box2D bodies have no scale, so local anchors are taken from world points through the body,
    // not copied from the fields. build.connected must be a body even when the joint links to the
    // world.
    a.localA = build.connected->GetLocalPoint(a.worldA);
    a.localB = build.own->GetLocalPoint(a.worldB);
    return a;
}

} // namespace physics_internal

} // namespace platform
