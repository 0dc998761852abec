/*
 * Registers a force field with the physics core while it is enabled and, when asked to apply
 * forces, works in two passes. The first gathers each dynamic body overlapping the object's
 * attached trigger fixtures; the second pushes each gathered body once. Gathering first is what
 * keeps a body with several fixtures, or one inside several triggers, from being pushed
 * repeatedly.
 */
#include "platform/physics/AreaEffector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform {

void AreaEffector::describe(Describe<AreaEffector>& d) {
    d.field("forceAngle", &AreaEffector::forceAngle)
        .field("forceMagnitude", &AreaEffector::forceMagnitude)
        .field("forceVariation", &AreaEffector::forceVariation)
        .field("useGlobalAngle", &AreaEffector::useGlobalAngle)
        .field("radial", &AreaEffector::radial);
}

void AreaEffector::onEnable() {
    PhysicsWorld* world = engine().find<PhysicsWorld>();
    if (!world) return;
    core_ = &world->core();
    core_->addEffector(this);
}

// `core_` is null when no physics world was found on enabling, and then there is nothing to
// remove.
void AreaEffector::onDisable() {
    if (core_) core_->removeEffector(this);
    core_ = nullptr;
}

void AreaEffector::applyForces(physics_internal::WorldCore& core) {
    // The two angles add up: a `forceAngle` of 30 on an object rotated by 60 pushes along 90
    // degrees, which is (0, 1).
    float angle = (forceAngle + (useGlobalAngle ? 0.0f : object().rotation())) * kDegToRad;
    b2Vec2 direction(std::cos(angle), std::sin(angle));
    // A list borrowed from the core, so its storage can be reused; it must be emptied before
    // gathering.
    std::vector<b2Body*>& inside = core.effectorBodies();
    inside.clear();

    // Overlaps are tested now rather than read from Box2D's contacts, so a field switched on for a
    // moment acts from its first step, also on bodies that were asleep.
    struct Query : b2QueryCallback {
        const b2Fixture* field = nullptr;
        int fieldChild = 0;
        std::vector<b2Body*>* inside = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* body = f->GetBody();
            // Returning true means "go on with the next fixture", not "accepted"; false would end
            // the query early.
            if (f->IsSensor() || body->GetType() != b2_dynamicBody || body == field->GetBody()) return true;
            if (std::find(inside->begin(), inside->end(), body) != inside->end()) return true;
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                // The query compares only bounding boxes, so the real shapes are tested here,
                // child by child.
                if (b2TestOverlap(field->GetShape(), fieldChild, f->GetShape(), child,
                                  field->GetBody()->GetTransform(), body->GetTransform())) {
                    inside->push_back(body);
                    break;
                }
            }
            return true;
        }
    } query;
    query.inside = &inside;

    for (const auto& component : object().components()) {
        auto* field = componentCast<Collider>(component.get());
        if (!field || field->isDestroying()) continue;
        auto* fs = field->state();
        if (!field->isTrigger || !fs || !fs->attached) continue;
        for (b2Fixture* f : fs->fixtures) {
            query.field = f;
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                query.fieldChild = child;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
                core.world().QueryAABB(&query, box);
            }
        }
    }
    b2Vec2 origin(object().position().x, object().position().y);
    // Only radial fields use this, and the object's rotation plays no part: a `forceAngle` of 90
    // turns an outward (1, 0) into (0, 1).
    b2Rot turn(forceAngle * kDegToRad);
    for (b2Body* body : inside) {
        float strength = forceMagnitude;
        // Without variation no random number is drawn, so the random sequence does not advance.
        if (forceVariation != 0)
            strength += random().range(-std::abs(forceVariation), std::abs(forceVariation));
        b2Vec2 push = direction;
        if (radial) {
            // A body sitting on the origin has no "away": it goes along the field's own angle.
            b2Vec2 away = body->GetWorldCenter() - origin;
            push = away.Normalize() > b2_linearSlop ? b2Mul(turn, away) : direction;
        }
        // A strength that is infinite or not a number is dropped before it can spoil the body's
        // motion. The `true` wakes a sleeping body, which would otherwise ignore the force.
        if (std::isfinite(strength)) body->ApplyForceToCenter(strength * push, true);
    }
}

} // namespace platform
