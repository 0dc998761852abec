// The component types of this folder (camera followers), for the scene-file registry.
#include "game/GameTypes.h"

#include "game/camera/Camera2DFollow.h"
#include "game/camera/CameraFocus.h"

namespace ragride {

std::vector<const platform::TypeInfo*> cameraComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<Camera2DFollow>(),
        &TypeInfo::of<CameraFocus>(),
    };
}

} // namespace ragride
