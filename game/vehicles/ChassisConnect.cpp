/*
 * Contacts with ground-layer objects set the flag when they begin and clear it when they end;
 * other layers leave it unchanged.
 */
#include "game/vehicles/ChassisConnect.h"
#include "game/SceneTags.h"

namespace ragride {

void ChassisConnect::onCollisionBegin(const platform::Collision& collision) {
    if (collision.otherObject && collision.otherObject->layer == kGroundLayer) _onGround = true;
}

void ChassisConnect::onCollisionEnd(const platform::Collision& collision) {
    if (collision.otherObject && collision.otherObject->layer == kGroundLayer) _onGround = false;
}

} // namespace ragride
