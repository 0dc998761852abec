#include "game/hazards/ItemsUp.h"
#include "game/SceneTags.h"

#include <cmath>

#include "platform/core/Scene.h"

namespace ragride::Items {

namespace {
constexpr float kKnockLoose = 6; // units per second, not squared
}

void Up::onSetUp() {
    _joint = get<platform::FixedJoint>();
    _body = get<platform::RigidBody>();
}

void Up::onCollisionBegin(const platform::Collision& collision) {
    if (!_joint || _joint->isDestroying()) return;
    if (collision.otherObject && collision.otherObject->tag == kVehicleTag) return;
    platform::Vec2 v = collision.impactVelocity;
    if (std::sqrt(v.x * v.x + v.y * v.y) <= kKnockLoose) return;
    // Off at once, so that no later step of this frame still holds the item.
    _joint->setEnabled(false);
    scene().destroy(*_joint);
    _joint = nullptr;
}

} // namespace ragride::Items
