/*
 * Eases an object towards its target in x and y while keeping its own depth.
 */
#include "game/camera/CameraFocus.h"

namespace ragride {

void CameraFocus::onFrame(float) {
    if (!FocusTarget) return;
    platform::Vec3 own = object().position();
    platform::Vec3 t = FocusTarget->position();
    // A gap of 10 shrinks to 7, then to 4.9, counted in frames, not seconds.
    object().setPosition({0.7f * own.x + 0.3f * t.x, 0.7f * own.y + 0.3f * t.y, own.z});
}

} // namespace ragride
