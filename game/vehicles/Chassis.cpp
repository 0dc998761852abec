#include "game/vehicles/Chassis.h"
#include "game/SceneTags.h"

#include <algorithm>
#include <cmath>

#include "game/effects/EffectManager.h"
#include "game/effects/SpawnEffect.h"
#include "game/ragdoll/Enemy.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelJoint.h"

namespace ragride {

namespace {
// Anything softer than this is a touch, not a crash.
constexpr float kBreakStrength = 1;
constexpr float kDetachLift = 500;
constexpr float kSmokeSeconds = 5;
// The smoke grows with the hit, but a hard crash must not hide the whole screen behind it.
constexpr float kLargestSmoke = 4;

// What a crash walks before it changes the vehicle, in lists kept from one crash to the next. A crash
// met while another is being handled takes them empty and leaves its own behind.
thread_local std::vector<Enemy*> keptRiders;
thread_local std::vector<Chassis*> keptParts;
// Room they get at the first set-up whatever the vehicle, so that a bigger one later grows nothing.
constexpr std::size_t kRoomForRiders = 8;
constexpr std::size_t kRoomForParts = 32;

// Every part of the vehicle `from` belongs to (the parts beside it), into `parts`, emptied first.
void collectParts(const Chassis& from, std::vector<Chassis*>& parts) {
    parts.clear();
    auto collect = [&](const platform::SceneObject& under) {
        under.forEachInChildren<platform::RigidBody>([&](platform::RigidBody* body) {
            if (auto* part = body->object().get<Chassis>()) parts.push_back(part);
        });
    };
    if (const platform::SceneObject* parent = from.object().parent()) {
        for (auto& child : parent->children())
            collect(*child);
    } else {
        collect(from.object());
    }
}
} // namespace

void Chassis::describe(platform::Describe<Chassis>& d) {
    d.field("_detach", &Chassis::_detach)
        .field("_body", &Chassis::_body)
        .operation("DestroyVechicle", &Chassis::DestroyVechicle)
        .operation("DetachChassis", &Chassis::DetachChassis);
}

void Chassis::onSetUp() {
    _body = get<platform::RigidBody>();
    // Room in the lists a crash fills for this vehicle's parts and riders, now rather than mid-crash.
    keptParts.reserve(kRoomForParts);
    keptRiders.reserve(kRoomForRiders);
    collectParts(*this, keptParts);
    keptParts.clear();
    object().root().forEachInChildren<Enemy>([](Enemy* rider) { keptRiders.push_back(rider); });
    keptRiders.clear();
}

float Chassis::impactStrength(const platform::Collision& collision, const platform::RigidBody& body) {
    if (collision.contacts.empty()) return 0;
    platform::Vec2 n = collision.contacts.front().normal;
    platform::Vec2 v = body.velocity();
    return std::abs(n.x * v.x + n.y * v.y) * body.getMass();
}

bool Chassis::brokenUp(const platform::SceneObject& root) {
    // Asked every frame by the turn hint and the autopilot: a walk over the vehicle, no list made.
    bool broken = false;
    root.forEachInChildren<Chassis>([&](Chassis* part) { broken = broken || part->_detach; });
    return broken;
}

void Chassis::onCollisionBegin(const platform::Collision& collision) {
    if (!collision.otherObject || collision.otherObject->tag == kConcreteTag) return;
    if (!_body) return;
    float force = impactStrength(collision, *_body);
    if (force <= kBreakStrength) return;

    if (!_detach) {
        std::vector<Enemy*> riders = std::move(keptRiders);
        riders.clear();
        object().root().forEachInChildren<Enemy>([&](Enemy* rider) { riders.push_back(rider); });
        for (Enemy* rider : riders)
            rider->OffHang();
        keptRiders = std::move(riders);
        DestroyVechicle(force);
    }
    // A part keeps meeting what it hit without being stopped by it again.
    if (collision.collider && collision.otherCollider) {
        if (auto* world = engine().find<platform::PhysicsWorld>())
            world->ignoreCollision(*collision.collider, *collision.otherCollider);
    }
}

void Chassis::DestroyVechicle(float _force) {
    std::vector<Chassis*> parts = std::move(keptParts);
    collectParts(*this, parts);
    for (Chassis* part : parts)
        part->DetachChassis(_force);
    keptParts = std::move(parts);
}

void Chassis::DetachChassis(float _force) {
    if (_detach) return;
    if (auto* joint = get<platform::FixedJoint>()) joint->setEnabled(false);
    if (auto* wheel = get<platform::WheelJoint>()) wheel->setEnabled(false);
    if (_body) _body->addForce({0, kDetachLift});

    if (auto* effects = scene().findFirst<EffectManager>()) {
        platform::Vec3 at = object().position();
        if (auto* smoke = spawnEffect(scene(), effects->_smoke, {at.x, at.y}, kSmokeSeconds)) {
            float size = std::min(_force, kLargestSmoke);
            smoke->setLocalScale({size, size, 1});
        }
    }
    _detach = true;
}

} // namespace ragride
