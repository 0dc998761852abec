// Joints in the world: made when both bodies exist, remade on request, dropped with their bodies.
#include <algorithm>

#include "platform/physics/AreaEffector.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform::physics_internal {

JointState* WorldCore::acquireJoint(Joint& owner) {
    JointState* s = jointPool_.acquire();
    *s = JointState{};
    s->core = this;
    s->live = true;
    s->owner = &owner;
    return s;
}

// destroyJoint comes first because it also takes the state off the pending and spring lists, which
// would otherwise keep pointing at a pooled state.
void WorldCore::releaseJoint(JointState* s) {
    destroyJoint(s);
    s->owner->state_ = nullptr;
    s->owner = nullptr;
    s->live = false;
    jointPool_.release(s);
}

// The flag mirrors membership of pendingJoints_, so asking twice queues the joint once.
void WorldCore::requestJoint(JointState* s) {
    if (s->pending) return;
    s->pending = true;
    pendingJoints_.push_back(s);
}

// Makes the Box2D joint if it can. A missing connected body means the ground; one that cannot be
// created yet queues the joint again.
void WorldCore::createJoint(JointState* s) {
    // A direct call answers any waiting request, so that is withdrawn first.
    if (s->pending) {
        s->pending = false;
        std::erase(pendingJoints_, s);
    }
    if (s->joint || s->connectedLost) return;
    Joint& j = *s->owner;
    RigidBody* ownBody = j.object().get<RigidBody>();
    if (!ownBody) {
        report("physics: " + std::string(j.type().name) + " on " + j.object().path() +
               " needs a RigidBody on the same object");
        return;
    }
    BodyState* own = ownBody->ensureCreated();
    if (!own) return;
    BodyState* connected = nullptr;
    if (RigidBody* other = j.connectedBody.get()) {
        connected = other->ensureCreated();
        if (!connected) {
            // Its object has not been active yet; try again before each step.
            requestJoint(s);
            return;
        }
        if (connected == own) {
            report("physics: " + std::string(j.type().name) + " on " + j.object().path() +
                   " is connected to its own body");
            return;
        }
    }
    // Anchors are read from the objects; the bodies must be where the objects are.
    syncToObject(own);
    if (connected) syncToObject(connected);
    JointBuild build{world_, own->body, connected ? connected->body : ground_, &j.object(),
                     connected ? connected->object : nullptr};
    j.build(build);
    // The component may decline by leaving the result empty; the state then stays unmade.
    if (!build.result) return;
    build.result->GetUserData().pointer = reinterpret_cast<uintptr_t>(s);
    s->joint = build.result;
    s->own = own;
    s->connected = connected;
    // A new spring joint is queued for refreshSprings, with the flag guarding against a second
    // entry.
    if (j.hasSpring() && !s->springDirty) {
        s->springDirty = true;
        springJoints_.push_back(s);
    }
}

// Works at any stage, made or merely queued. connectedLost is left as it is, so createJoint keeps
// refusing a joint that lost its partner.
void WorldCore::destroyJoint(JointState* s) {
    if (s->pending) {
        s->pending = false;
        std::erase(pendingJoints_, s);
    }
    if (s->springDirty) {
        s->springDirty = false;
        std::erase(springJoints_, s);
    }
    if (s->joint) {
        world_.DestroyJoint(s->joint);
        s->joint = nullptr;
    }
    s->own = s->connected = nullptr;
}

void WorldCore::retryPendingJoints() {
    if (pendingJoints_.empty()) return;
    std::vector<JointState*>& waiting = jointsWaiting_;
    // createJoint may queue the same joint again, so the requests are swapped out and the loop
    // walks a list that does not grow. Both lists keep their room.
    waiting.swap(pendingJoints_);
    for (JointState* s : waiting) {
        // Cleared before the call so that a renewed request is accepted. A state released
        // meanwhile is skipped by its live flag, and a disabled joint loses its request.
        s->pending = false;
        if (s->live && s->owner->isActiveAndEnabled()) createJoint(s);
    }
    waiting.clear();
}

void WorldCore::refreshSprings() {
    for (JointState* s : springJoints_) {
        s->springDirty = false;
        // A queued state may have no joint at the moment; it just leaves the list.
        if (s->joint) s->owner->refreshSpring();
    }
    springJoints_.clear();
}

// Adding the same effector again changes nothing, so it is not applied twice.
void WorldCore::addEffector(AreaEffector* e) {
    if (std::find(effectors_.begin(), effectors_.end(), e) == effectors_.end()) effectors_.push_back(e);
}

void WorldCore::removeEffector(AreaEffector* e) {
    std::erase(effectors_, e);
}

// Null while the component has no state or its joint is not made.
b2Joint* jointOf(const Joint& joint) {
    return joint.state() ? joint.state()->joint : nullptr;
}

} // namespace platform::physics_internal
