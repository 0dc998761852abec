// A simpler follower: closes 30 % of the gap to its target in x and y every frame.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class CameraFocus : public platform::Behaviour<CameraFocus> {
public:
    static constexpr const char* kTypeName = "CameraFocus";
    static void describe(platform::Describe<CameraFocus>& d) {
        d.field("FocusTarget", &CameraFocus::FocusTarget);
    }

    platform::Ref<platform::SceneObject> FocusTarget; // the object followed

    void onFrame(float frameTime) override;
};

} // namespace ragride
