/*
 * Set-up records the object's pose and its angle relative to the target; each frame then rebuilds
 * the pose from those records, so drift cannot build up.
 */
#include "game/ui/LanternFixer.h"

#include "platform/core/SceneObject.h"

namespace ragride {

void LanternFixer::describe(platform::Describe<LanternFixer>& d) {
    d.field("DirectionTarget", &LanternFixer::DirectionTarget)
        .field("mInitLocalPos", &LanternFixer::mInitLocalPos)
        .field("mInitZ", &LanternFixer::mInitZ)
        .field("mInitAngleDelta", &LanternFixer::mInitAngleDelta);
}

void LanternFixer::onSetUp() {
    mInitLocalPos = object().localPosition();
    mInitZ = object().position().z;
    platform::Vec3 target = DirectionTarget ? DirectionTarget->eulerAngles() : platform::Vec3{};
    mInitAngleDelta = object().eulerAngles() - target;
}

void LanternFixer::onFrame(float) {
    platform::SceneObject& o = object();
    o.setLocalPosition(mInitLocalPos);
    // Read after the local position is restored, so x and y follow the parent while z goes back to
    // its recorded world value.
    platform::Vec3 p = o.position();
    o.setPosition({p.x, p.y, mInitZ});
    if (!DirectionTarget) return;
    platform::Vec3 own = o.eulerAngles();
    // Own angle 50 and target 30 at set-up give a difference of 20; when the target reaches 90,
    // the object is set to 110.
    o.setEulerAngles({own.x, own.y, DirectionTarget->eulerAngles().z + mInitAngleDelta.z});
}

} // namespace ragride
