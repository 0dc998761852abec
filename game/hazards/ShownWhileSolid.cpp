/*
 * Gathers the sprites once at set-up, then copies the collider's enabled state onto them each
 * frame.
 */
#include "game/hazards/ShownWhileSolid.h"

namespace ragride {

void ShownWhileSolid::onSetUp() {
    sprites_.clear();
    for (platform::Sprite* sprite : object().componentsInChildren<platform::Sprite>(true))
        sprites_.emplace_back(sprite);
}

void ShownWhileSolid::onFrame(float) {
    // With no collider linked the sprites are hidden.
    bool solid = collider && collider->enabled();
    for (auto& sprite : sprites_) {
        if (sprite && sprite->enabled() != solid) sprite->setEnabled(solid);
    }
}

} // namespace ragride
