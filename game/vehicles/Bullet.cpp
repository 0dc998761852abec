#include "game/vehicles/Bullet.h"
#include "game/SceneTags.h"

#include <algorithm>
#include <cmath>

#include "game/effects/EffectManager.h"
#include "game/effects/SpawnEffect.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace ragride {

namespace {
constexpr float kExplosionSeconds = 1.5f;
// How far into a "Character" area the bullet is put, so that the step sees it inside.
constexpr float kIntoArea = 0.05f;
} // namespace

void Bullet::onSetUp() {
    _body = get<platform::RigidBody>();
    // Box2D's own stretch must not skip what moves either.
    if (_body) _body->setBullet(true);
    firedFrom_ = object().position().xy();
}

platform::Vec2 Bullet::facing() const {
    float angle = object().rotation() * platform::kDegToRad;
    return {std::cos(angle), std::sin(angle)};
}

void Bullet::onFixedStep(float step) {
    auto* world = engine().find<platform::PhysicsWorld>();
    if (!_body || !world || burst_) return;
    platform::Collider* own = get<platform::Collider>();
    float radius = 0;
    if (auto* circle = dynamic_cast<platform::CircleCollider*>(own)) radius = circle->radius;

    platform::Vec2 direction = facing();
    platform::Vec2 from = _body->position();
    if ((from - firedFrom_).length() > kRange) {
        burst_ = true;
        scene().destroy(object());
        return;
    }
    float travel = kSpeed * step;
    // Box2D covers the last stretch itself; code carries the bullet the rest of the way.
    float carried = std::max(0.0f, travel - platform::PhysicsWorld::maxTravelPerStep());
    float speed = kSpeed;
    for (auto& hit : world->castCircle(from, from + direction * travel, radius)) {
        platform::Collider& other = *hit.collider;
        if (&other == own || (other.attachedBody() && other.attachedBody() == _body.get())) continue;
        if (other.isTrigger) {
            if (other.object().tag != kCharacterTag) continue;
            // Left inside the area for the step, which then reports that it entered.
            if (hit.distance <= carried) {
                carried = hit.distance + kIntoArea;
                speed = 0;
            }
            break;
        }
        if (other.object().layer == kVehicleLayer) {
            // The player's own vehicle never stops it, not even for a step.
            if (own) world->ignoreCollision(*own, other);
            continue;
        }
        // Carried up to the surface; the step brings it into contact.
        carried = std::min(carried, hit.distance);
        break;
    }
    _body->setPosition(from + direction * carried);
    _body->setVelocity(direction * speed);
}

void Bullet::onCollisionBegin(const platform::Collision& collision) {
    if (collision.otherObject && collision.otherObject->layer == kVehicleLayer) return;
    burst();
}

void Bullet::onTriggerEnter(platform::Collider& other) {
    if (other.object().tag == kCharacterTag) burst();
}

void Bullet::burst() {
    if (burst_) return;
    burst_ = true;
    if (auto* effects = scene().findFirst<EffectManager>())
        spawnEffect(scene(), effects->_explosion, object().position().xy(), kExplosionSeconds);
    scene().destroy(object());
}

} // namespace ragride
