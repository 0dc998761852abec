#include "game/hazards/ShownWhileSolid.h"

#include "platform/render/Sprite.h"

namespace ragride {

void ShownWhileSolid::onFrame(float) {
    bool solid = collider && collider->enabled();
    for (platform::Sprite* sprite : object().componentsInChildren<platform::Sprite>(true)) {
        if (sprite->enabled() != solid) sprite->setEnabled(solid);
    }
}

} // namespace ragride
