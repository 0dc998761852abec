/*
 * Forwards the public physics calls to a WorldCore it owns, which holds the Box2D world. Beyond
 * forwarding, it swaps in a new core when the old one is empty, and works out poses between two
 * physics steps for smooth drawing.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform {

using physics_internal::WorldCore;

PhysicsWorld::PhysicsWorld() : core_(std::make_unique<WorldCore>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setLog(Log* log) {
    core_->setLog(log);
}

Vec2 PhysicsWorld::gravity() const {
    return core_->gravity();
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    // A gravity with NaN or infinity is dropped and the earlier one stays.
    if (physics_internal::finite(gravity)) core_->setGravity(gravity);
}

void PhysicsWorld::setSolverIterations(int velocity, int position) {
    core_->setIterations(velocity, position);
}

void PhysicsWorld::setContinuousCollision(bool on) {
    core_->world().SetContinuousPhysics(on);
}

bool PhysicsWorld::continuousCollision() const {
    return core_->world().GetContinuousPhysics();
}

bool PhysicsWorld::resetIfEmpty() {
    if (!core_->empty()) return false;
    auto fresh = std::make_unique<WorldCore>();
    // The new core knows nothing of the old one, so each world setting has to be carried over
    // here; a setting added later is lost on reset unless it is copied too.
    fresh->setGravity(core_->gravity());
    fresh->setIterations(core_->velocityIterations(), core_->positionIterations());
    fresh->world().SetContinuousPhysics(core_->world().GetContinuousPhysics());
    fresh->setLog(core_->log());
    // Destroys the old core, so references into it end here.
    core_ = std::move(fresh);
    return true;
}

void PhysicsWorld::step(float dt) {
    core_->step(dt);
}

void PhysicsWorld::makePendingJoints() {
    core_->retryPendingJoints();
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float radius) const {
    std::vector<Collider*> out;
    core_->overlapCircle(center, radius, out);
    return out;
}

void PhysicsWorld::overlapCircle(Vec2 center, float radius, std::vector<Collider*>& out) const {
    core_->overlapCircle(center, radius, out);
}

std::vector<PhysicsWorld::CastHit> PhysicsWorld::castCircle(Vec2 from, Vec2 to, float radius) const {
    std::vector<CastHit> out;
    core_->castCircle(from, to, radius, out);
    return out;
}

float PhysicsWorld::maxTravelPerStep() {
    // Box2D shortens a body's movement in one step to this length. With a cap of 2 and 50 steps
    // per second, nothing moves faster than 100 units per second.
    return b2_maxTranslation;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    // Makes the states if needed, so a pair can be set before its colliders are enabled. If either
    // has no state, the call does nothing.
    auto* sa = a.ensureState();
    auto* sb = b.ensureState();
    if (sa && sb) core_->ignore(sa, sb, ignore);
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
    return a.state() && b.state() && core_->ignoring(a.state(), b.state());
}

void PhysicsWorld::drawnPose(const SceneObject& object, float alpha, Vec2& position, float& rotation) const {
    // The nearest moving body at or above the object sets where the whole branch is drawn.
    const SceneObject* bodyObject = nullptr;
    const physics_internal::BodyState* s = nullptr;
    // Bodies without a state are passed over, and the search goes on to the parent.
    for (const SceneObject* o = &object; o && !s; o = o->parent()) {
        RigidBody* rb = o->get<RigidBody>();
        if (rb && rb->state()) {
            s = rb->state();
            bodyObject = o;
        }
    }
    if (!s) {
        // With no body above, nothing is interpolated and alpha plays no part.
        physics_internal::WorldPose p = physics_internal::worldPoseOf(object);
        position = p.position;
        rotation = p.rotation;
        return;
    }
    // Clamping keeps the pose between the last two steps, never ahead of them.
    alpha = clamp(alpha, 0.0f, 1.0f);
    physics_internal::WorldPose pose = physics_internal::worldPoseOf(*bodyObject);
    const physics_internal::BodySlot& d = s->core->slot(s);
    // From (0, 0) to (2, 0), an alpha of 0.25 gives (0.5, 0).
    pose.position = d.previousPosition + (d.currentPosition - d.previousPosition) * alpha;
    pose.rotation = d.previousRotation + deltaAngle(d.previousRotation, d.currentRotation) * alpha;
    // Then down the branch to the object, by the local poses.
    const SceneObject* chain[64];
    // Collected from the object upwards and applied in reverse, since each local pose needs its
    // parent's finished one: for a body with child C and grandchild D, the chain is D, C and C is
    // composed first. For the body's own object it stays empty.
    int n = 0;
    for (const SceneObject* o = &object; o != bodyObject && n < 64; o = o->parent())
        chain[n++] = o;
    for (int i = n - 1; i >= 0; --i)
        pose = physics_internal::composeChild(pose, *chain[i]);
    position = pose.position;
    rotation = pose.rotation;
}

void PhysicsWorld::debugDraw(PhysicsDebugDraw& draw) const {
    core_->debugDraw(draw);
}

PhysicsWorld::Counts PhysicsWorld::counts() const {
    Counts c;
    c.bodies = core_->bodyCount();
    for (b2Body* b = core_->world().GetBodyList(); b; b = b->GetNext()) {
        // Static bodies and the core's ground body do not count as awake.
        if (b != core_->ground() && b->IsAwake() && b->GetType() != b2_staticBody) ++c.awakeBodies;
    }
    c.contacts = core_->contactCount();
    c.joints = core_->jointCount();
    return c;
}

} // namespace platform
