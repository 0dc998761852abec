/*
 * Ties a scene object to one Box2D body, reached through state_, which WorldCore hands out.
 * ensureCreated makes the body on demand, enabling and disabling only switch it on and off, and
 * destruction removes it. Property setters store the field first and then update the body if there
 * is one, so a value set early is still there when the body is made. Pose and velocity have no
 * field here and live in the body. Setters drop numbers that are not finite before they reach
 * Box2D.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform {

using physics_internal::BodyState;
using physics_internal::fromB2;
using physics_internal::toB2;

namespace {

// A value other than Kinematic or Static falls through to dynamic.
b2BodyType b2Type(BodyType t) {
    return t == BodyType::Kinematic ? b2_kinematicBody
           : t == BodyType::Static  ? b2_staticBody
                                    : b2_dynamicBody;
}

// Needs a non-null state, so callers test state_ first. The state carries its core, which saves
// looking up the PhysicsWorld service on each call.
physics_internal::WorldCore& coreOf(const BodyState* s) {
    return *s->core;
}

// One NaN or infinity in a body would spread through the solver to the bodies it touches.
bool usable(float v) {
    return std::isfinite(v);
}

} // namespace

// The custom centre of mass is not listed, so it comes only from setCenterOfMass or from copying a
// body that has one.
void RigidBody::describe(Describe<RigidBody>& d) {
    d.field("bodyType", &RigidBody::bodyType)
        .field("mass", &RigidBody::mass)
        .field("useAutoMass", &RigidBody::useAutoMass)
        .field("gravityScale", &RigidBody::gravityScale)
        .field("linearDrag", &RigidBody::linearDrag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("freezePositionX", &RigidBody::freezePositionX)
        .field("freezePositionY", &RigidBody::freezePositionY)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("bullet", &RigidBody::bullet)
        .field("canSleep", &RigidBody::canSleep)
        .field("startAwake", &RigidBody::startAwake);
}

// Leaves state_ null on purpose: the copy makes its own body in ensureCreated. Sharing the pointer
// would have two components destroy one body. A new field must be added to this list by hand, or
// copies silently get its default.
RigidBody::RigidBody(const RigidBody& o)
    : Behaviour<RigidBody>(o), bodyType(o.bodyType), mass(o.mass), useAutoMass(o.useAutoMass),
      gravityScale(o.gravityScale), linearDrag(o.linearDrag), angularDrag(o.angularDrag),
      freezePositionX(o.freezePositionX), freezePositionY(o.freezePositionY),
      freezeRotation(o.freezeRotation), bullet(o.bullet), canSleep(o.canSleep), startAwake(o.startAwake),
      customCenter_(o.customCenter_), center_(o.center_) {}

// Covers a component that goes away with its body still present. Neither this nor onDestroy clears
// state_, so both rely on destroyBody to reset it.
RigidBody::~RigidBody() {
    if (state_) coreOf(state_).destroyBody(state_);
}

// Can be called repeatedly: an existing body is returned as it is. Null means the component is
// outside a scene, being destroyed, on an inactive object, or without a physics world, so callers
// must check.
BodyState* RigidBody::ensureCreated() {
    if (state_) return state_;
    if (!inScene() || isDestroying() || !object().activeInHierarchy()) return nullptr;
    PhysicsWorld* world = engine().find<PhysicsWorld>();
    if (!world) return nullptr;
    physics_internal::WorldCore& core = world->core();
    state_ = core.createBody(*this);
    // Colliders made before this body (on an ancestor's body or static) move onto it.
    core.rehomeColliders(state_);
    // Comes after the colliders have moved over, because the mass is worked out from the shapes
    // the body has by then.
    core.applyMass(state_);
    return state_;
}

void RigidBody::onEnable() {
    if (!ensureCreated()) return;
    coreOf(state_).setBodyEnabled(state_, true);
}

// Keeps the body, so enabling again finds the same state.
void RigidBody::onDisable() {
    if (!state_) return;
    auto& core = coreOf(state_);
    core.setBodyEnabled(state_, false);
    // Box2D ends a body's contacts while disabling it, so the flush has to follow the change to
    // include them.
    core.flushEvents();
}

void RigidBody::onDestroy() {
    if (!state_) return;
    auto& core = coreOf(state_);
    core.destroyBody(state_);
    core.flushEvents();
}

void RigidBody::setBodyType(BodyType type) {
    bodyType = type;
    if (!state_) return;
    auto& core = coreOf(state_);
    // Box2D destroys the body's contacts when its type changes, hence the flush afterwards.
    core.setBodyType(state_, b2Type(type));
    core.flushEvents();
}

Vec2 RigidBody::position() const {
    if (state_) return fromB2(state_->body->GetPosition());
    return object().position().xy();
}

void RigidBody::setPosition(Vec2 p) {
    if (!physics_internal::finite(p)) return;
    if (!state_) {
        // Physics is 2D, so the object's depth is carried over unchanged.
        object().setPosition({p, object().position().z});
        return;
    }
    // A teleport sets the whole pose, so the current rotation is passed along to keep it.
    coreOf(state_).teleport(state_, p, rotation());
}

float RigidBody::rotation() const {
    // Box2D keeps the angle in radians and does not wrap it, so the result can lie outside 0 to
    // 360.
    if (state_) return state_->body->GetAngle() * kRadToDeg;
    return object().rotation();
}

void RigidBody::setRotation(float degrees) {
    if (!usable(degrees)) return;
    if (!state_) {
        object().setRotation(degrees);
        return;
    }
    coreOf(state_).teleport(state_, position(), degrees);
}

// Only records the target; the body moves when the next step handles the queue. Position and
// rotation have separate flags, so both can be requested for the same step without one cancelling
// the other.
void RigidBody::movePosition(Vec2 p) {
    if (!state_ || !physics_internal::finite(p)) return;
    state_->hasMovePosition = true;
    state_->movePosition = p;
    coreOf(state_).queue(state_);
}

void RigidBody::moveRotation(float degrees) {
    if (!state_ || !usable(degrees)) return;
    state_->hasMoveRotation = true;
    state_->moveRotation = degrees;
    coreOf(state_).queue(state_);
}

Vec2 RigidBody::velocity() const {
    return state_ ? fromB2(state_->body->GetLinearVelocity()) : Vec2{};
}

void RigidBody::setVelocity(Vec2 v) {
    // Box2D wakes a sleeping body for a non-zero velocity only, and ignores the call on a static
    // body.
    if (state_ && physics_internal::finite(v)) state_->body->SetLinearVelocity(toB2(v));
}

float RigidBody::angularVelocity() const {
    return state_ ? state_->body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    if (state_ && usable(degreesPerSecond)) state_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 RigidBody::velocityAtPoint(Vec2 worldPoint) const {
    return state_ ? fromB2(state_->body->GetLinearVelocityFromWorldPoint(toB2(worldPoint))) : Vec2{};
}

// A dynamic body reports what Box2D simulates with. Otherwise the field is the answer, unless
// automatic mass is on and there are shapes to add up.
float RigidBody::getMass() const {
    if (state_ && state_->body->GetType() == b2_dynamicBody) return state_->body->GetMass();
    if (!useAutoMass || !state_) return mass;
    // Kinematic and static bodies have no mass in Box2D; report what the shapes would give.
    float m = 0;
    // Each fixture gives density times area, so two separate 1 by 2 boxes at density 1 report 4.
    for (b2Fixture* f = state_->body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetMassData(&md);
        m += md.mass;
    }
    return m;
}

void RigidBody::setMass(float m) {
    if (!usable(m)) return;
    mass = m;
    if (state_) coreOf(state_).applyMass(state_);
}

void RigidBody::setUseAutoMass(bool automatic) {
    useAutoMass = automatic;
    if (state_) coreOf(state_).applyMass(state_);
}

// Box2D reports inertia about the body's origin, so the parallel axis term, mass times squared
// distance to the centre, is taken off. With 20 about the origin, mass 2 and a centre 3 units
// away, the result is 20 - 2 * 9 = 2.
float RigidBody::inertia() const {
    return state_
               ? state_->body->GetInertia() - state_->body->GetMass() * b2Dot(state_->body->GetLocalCenter(),
                                                                              state_->body->GetLocalCenter())
               : 0.0f;
}

Vec2 RigidBody::centerOfMass() const {
    if (state_) return fromB2(state_->body->GetLocalCenter());
    return customCenter_ ? center_ : Vec2{};
}

void RigidBody::setCenterOfMass(Vec2 local) {
    if (!physics_internal::finite(local)) return;
    customCenter_ = true;
    center_ = local;
    if (state_) coreOf(state_).applyMass(state_);
}

void RigidBody::resetCenterOfMass() {
    // center_ keeps its old value but is ignored while this flag is false.
    customCenter_ = false;
    if (state_) coreOf(state_).applyMass(state_);
}

Vec2 RigidBody::worldCenterOfMass() const {
    return state_ ? fromB2(state_->body->GetWorldCenter()) : object().position().xy();
}

void RigidBody::setGravityScale(float scale) {
    if (!usable(scale)) return;
    gravityScale = scale;
    if (state_) state_->body->SetGravityScale(scale);
}

void RigidBody::setLinearDrag(float drag) {
    if (!usable(drag)) return;
    linearDrag = drag;
    // A negative drag would speed the body up, so the body gets 0 while the field keeps the number
    // given.
    if (state_) state_->body->SetLinearDamping(drag > 0 ? drag : 0);
}

void RigidBody::setAngularDrag(float drag) {
    if (!usable(drag)) return;
    angularDrag = drag;
    if (state_) state_->body->SetAngularDamping(drag > 0 ? drag : 0);
}

// Box2D can lock rotation but not a single axis, so the flag goes into the state and WorldCore is
// told that its per-step work for this body may have changed.
void RigidBody::setFreezePositionX(bool freeze) {
    freezePositionX = freeze;
    if (!state_) return;
    state_->freezeX = freeze;
    coreOf(state_).refreshEveryStep(state_);
}

void RigidBody::setFreezePositionY(bool freeze) {
    freezePositionY = freeze;
    if (!state_) return;
    state_->freezeY = freeze;
    coreOf(state_).refreshEveryStep(state_);
}

void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    if (!state_) return;
    // Box2D also zeroes the angular velocity when this flag changes.
    state_->body->SetFixedRotation(freeze);
    // Box2D recomputes the mass when rotation is freed; keep the set mass.
    coreOf(state_).applyMass(state_);
}

void RigidBody::setBullet(bool continuous) {
    bullet = continuous;
    if (state_) state_->body->SetBullet(continuous);
}

namespace {
// Box2D divides by mass, so multiplying first makes the effect independent of it. An acceleration
// of 3 on a body of mass 4 becomes a force of 12, which Box2D turns back into 3.
b2Vec2 scaledForce(const b2Body* b, Vec2 f, ForceMode mode) {
    bool byMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    return toB2(byMass ? f * b->GetMass() : f);
}
} // namespace

void RigidBody::addForce(Vec2 force, ForceMode mode) {
    if (!state_ || !physics_internal::finite(force)) return;
    b2Body* b = state_->body;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b->ApplyForceToCenter(scaledForce(b, force, mode), true);
    } else {
        b->ApplyLinearImpulseToCenter(scaledForce(b, force, mode), true);
    }
}

// A point away from the centre of mass also turns the body. The mass scaling covers only the
// straight motion; the spin still depends on the inertia.
void RigidBody::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (!state_ || !physics_internal::finite(force) || !physics_internal::finite(worldPoint)) return;
    b2Body* b = state_->body;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b->ApplyForce(scaledForce(b, force, mode), toB2(worldPoint), true);
    } else {
        b->ApplyLinearImpulse(scaledForce(b, force, mode), toB2(worldPoint), true);
    }
}

void RigidBody::addTorque(float torque, ForceMode mode) {
    if (!state_ || !usable(torque)) return;
    b2Body* b = state_->body;
    float centroidInertia = inertia();
    switch (mode) {
    case ForceMode::Force:
        b->ApplyTorque(torque, true);
        break;
    case ForceMode::Acceleration:
        // Box2D divides torque by the inertia about the centre, so the value acts as radians per
        // second squared.
        b->ApplyTorque(torque * centroidInertia, true);
        break;
    case ForceMode::Impulse:
        b->ApplyAngularImpulse(torque, true);
        break;
    case ForceMode::VelocityChange:
        // The Box2D calls above skip bodies that are not dynamic, but SetAngularVelocity would
        // spin a kinematic or rotation-locked one, so both are excluded here. A value of 180 adds
        // about 3.14 radians per second.
        if (b->GetType() == b2_dynamicBody && !b->IsFixedRotation())
            b->SetAngularVelocity(b->GetAngularVelocity() + torque * kDegToRad);
        break;
    }
}

bool RigidBody::isAwake() const {
    return state_ && state_->body->IsAwake();
}

void RigidBody::wakeUp() {
    if (state_) state_->body->SetAwake(true);
}

void RigidBody::sleep() {
    // Box2D also clears the velocities and pending forces, so waking the body does not resume its
    // motion.
    if (state_) state_->body->SetAwake(false);
}

void RigidBody::setCanSleep(bool allowed) {
    canSleep = allowed;
    // Disallowing sleep wakes the body at once.
    if (state_) state_->body->SetSleepingAllowed(allowed);
}

// Rotates, then translates, and leaves the object's scale out, as Box2D does. With the body at (5,
// 0) turned 90 degrees, local (1, 0) becomes (5, 1).
Vec2 RigidBody::worldPoint(Vec2 local) const {
    if (state_) return fromB2(state_->body->GetWorldPoint(toB2(local)));
    return local.rotated(object().rotation()) + object().position().xy();
}

Vec2 RigidBody::localPoint(Vec2 world) const {
    if (state_) return fromB2(state_->body->GetLocalPoint(toB2(world)));
    // Undoes worldPoint in reverse order: translation first, then rotation.
    return (world - object().position().xy()).rotated(-object().rotation());
}

bool RigidBody::isSimulated() const {
    return state_ && state_->body->IsEnabled();
}

namespace {
// The solid collider of another body that a contact of `body` touches with a solid collider; null
// for any other contact.
Collider* touchedThrough(const b2ContactEdge& edge, const b2Body* body) {
    b2Contact* contact = edge.contact;
    // Box2D keeps a contact as soon as bounding boxes overlap, so its existence alone does not
    // mean the shapes touch.
    if (!contact->IsTouching() || !contact->IsEnabled()) return nullptr;
    b2Fixture* mine = contact->GetFixtureA();
    b2Fixture* other = contact->GetFixtureB();
    // Box2D decides which fixture is A, so this body can be on either side.
    if (mine->GetBody() != body) std::swap(mine, other);
    if (mine->IsSensor() || other->IsSensor()) return nullptr;
    auto* s = physics_internal::WorldCore::stateOf(other);
    return s ? s->owner : nullptr;
}
} // namespace

std::vector<Collider*> RigidBody::touching() const {
    std::vector<Collider*> out;
    if (!state_) return out;
    for (b2ContactEdge* edge = state_->body->GetContactList(); edge; edge = edge->next) {
        Collider* touched = touchedThrough(*edge, state_->body);
        // A collider can consist of several fixtures, each with its own contact, as a capsule
        // does, so repeats are filtered out.
        if (touched && std::find(out.begin(), out.end(), touched) == out.end()) out.push_back(touched);
    }
    return out;
}

// Stops at the first match and allocates nothing, which suits frequent checks.
bool RigidBody::touchesAny() const {
    if (!state_) return false;
    for (b2ContactEdge* edge = state_->body->GetContactList(); edge; edge = edge->next) {
        if (touchedThrough(*edge, state_->body)) return true;
    }
    return false;
}

} // namespace platform
