// Pins an object to its place on its parent and lets it turn only as another object turns about z:
// a lantern hanging from a swinging machine stays where it hangs and keeps pointing the way its
// target points, whatever its parent does.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class LanternFixer : public platform::Behaviour<LanternFixer> {
public:
    static constexpr const char* kTypeName = "LanternFixer";
    static void describe(platform::Describe<LanternFixer>& d);

    platform::Ref<platform::SceneObject> DirectionTarget; // whose rotation the object follows
    platform::Vec3 mInitLocalPos;                         // the local position at set-up
    float mInitZ = 0;                                     // the world z at set-up
    platform::Vec3 mInitAngleDelta;                       // own Euler angles minus the target's at set-up

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

} // namespace ragride
