/*
 * Frees a prop from its fixed joint at the first hard enough hit.
 */
#include "game/hazards/Furniture.h"
#include "game/SceneTags.h"

#include "platform/physics/FixedJoint.h"

namespace ragride {

namespace {
// Compared with the squared relative speed.
constexpr float kBreakLoose = 5;
} // namespace

void Furniture::onCollisionBegin(const platform::Collision& collision) {
    if (disconnect || !collision.otherObject || collision.otherObject->tag == kFurnitureTag) return;
    platform::Vec2 v = collision.impactVelocity;
    // The speed stays squared: (2, 1) gives 5 and holds, (2, 1.1) gives 5.21 and breaks loose.
    if (v.x * v.x + v.y * v.y <= kBreakLoose) return;
    if (auto* joint = get<platform::FixedJoint>()) joint->setEnabled(false);
    // Set even when there is no joint, so later hits stop at the first check.
    disconnect = true;
}

} // namespace ragride
