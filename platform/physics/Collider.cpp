/*
 * Ties a collider component to its state in the physics core. The state is acquired on first
 * enabling and then kept: disabling detaches it, enabling attaches it again, and destruction
 * releases it. Changes to trigger, density or offset rebuild an attached collider, while a new
 * material is written into the existing fixtures. Detaching and rebuilding are followed by a flush
 * of the core's events.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform {

// `state_` is left out on purpose: two colliders must not share one state, so the copy acquires
// its own when enabled.
Collider::Collider(const Collider& o)
    : Component(o), offset(o.offset), isTrigger(o.isTrigger), material(o.material), density(o.density) {}

Collider::~Collider() {
    if (state_) state_->core->releaseCollider(state_);
}

// Gives null outside a scene or without a physics world, so callers must check.
physics_internal::ColliderState* Collider::ensureState() {
    if (state_) return state_;
    if (!inScene()) return nullptr;
    PhysicsWorld* world = engine().find<PhysicsWorld>();
    if (!world) return nullptr;
    state_ = world->core().acquireCollider(*this);
    return state_;
}

void Collider::onEnable() {
    if (auto* s = ensureState()) s->core->attach(s);
}

void Collider::onDisable() {
    if (!state_) return;
    auto& core = *state_->core;
    core.detach(state_);
    core.flushEvents();
}

void Collider::onDestroy() {
    if (!state_) return;
    auto& core = *state_->core;
    core.detach(state_);
    // The other sides hear the end while this collider still exists.
    core.flushEvents();
    // Tested again because the flush above lets others react, and the state may be gone by then.
    if (state_) core.releaseCollider(state_);
}

// While attached, the body in the physics world decides; otherwise the object and its parents are
// searched.
RigidBody* Collider::attachedBody() const {
    if (state_ && state_->attached) return state_->body->owner;
    return object().componentInParents<RigidBody>();
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    refresh();
}

void Collider::setMaterial(const PhysicsMaterial& m) {
    material = m;
    if (!state_ || !state_->attached) return;
    for (b2Fixture* f : state_->fixtures) {
        // Negative values, and values that are not numbers, become 0, since they fail the
        // comparison.
        f->SetFriction(m.friction > 0 ? m.friction : 0);
        f->SetRestitution(m.bounciness > 0 ? m.bounciness : 0);
    }
    // Contacts mix their surfaces when they begin; let the current ones mix again.
    for (b2ContactEdge* e = state_->body->body->GetContactList(); e; e = e->next) {
        physics_internal::ColliderState* a = physics_internal::WorldCore::stateOf(e->contact->GetFixtureA());
        physics_internal::ColliderState* b = physics_internal::WorldCore::stateOf(e->contact->GetFixtureB());
        // The list holds the contacts of the whole body, so those of its other colliders are
        // passed over.
        if (a == state_ || b == state_) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
    }
}

void Collider::setDensity(float d) {
    density = d;
    refresh();
}

void Collider::setOffset(Vec2 o) {
    offset = o;
    refresh();
}

void Collider::refresh() {
    if (!state_ || !state_->attached) return;
    auto& core = *state_->core;
    core.rebuild(state_);
    core.flushEvents();
}

bool Collider::isInWorld() const {
    return state_ && state_->attached && !state_->fixtures.empty();
}

void Collider::bounds(Vec2& min, Vec2& max) const {
    // A minimum above the maximum marks "no bounds" and is what the caller gets when the collider
    // is not in the world.
    min = {1, 1};
    max = {-1, -1};
    if (!isInWorld()) return;
    bool first = true;
    for (b2Fixture* f : state_->fixtures) {
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB part;
            f->GetShape()->ComputeAABB(&part, f->GetBody()->GetTransform(), child);
            Vec2 lo = physics_internal::fromB2(part.lowerBound),
                 hi = physics_internal::fromB2(part.upperBound);
            // The first box replaces that marker. Merged with it, a box from (5, 5) to (6, 6)
            // would wrongly start at (1, 1).
            if (first) {
                min = lo;
                max = hi;
                first = false;
            } else {
                min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
                max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
            }
        }
    }
}

} // namespace platform
