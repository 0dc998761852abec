// The rider's pose on a vehicle: one child object per pose, exactly one shown; the choice is stored.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Recycled.h"

namespace ragride {

class PlayerPose : public platform::Behaviour<PlayerPose> {
public:
    static constexpr const char* kTypeName = "PlayerPose";
    static void describe(platform::Describe<PlayerPose>& d);

    // The rider's pose objects on this vehicle, one shown at a time.
    platform::RecycledVector<platform::Ref<platform::SceneObject>> _pose;
    int curPose = 0; // index of the pose shown

    void onEnable() override;
    void ShowPose(int count);
    void NextPose();
    void BackPose();
};

} // namespace ragride
