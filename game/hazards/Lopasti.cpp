/*
 * Lowers the local angle each frame: 0.02 s takes off 5 degrees.
 */
#include "game/hazards/Lopasti.h"

namespace ragride {

void Lopasti::onFrame(float frameTime) {
    object().setLocalRotation(object().localRotation() - kDegreesPerSecond * frameTime);
}

} // namespace ragride
