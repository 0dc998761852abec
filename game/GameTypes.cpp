#include "game/GameTypes.h"

#include "game/levels/LevelManager.h"
#include "game/levels/PlayerPose.h"
#include "game/levels/TransportManager.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "game/scoring/ScoreTotal.h"
#include "game/ui/Camera2DFollow.h"

namespace ragride {

std::vector<const platform::TypeInfo*> gameComponentTypes() {
    using platform::TypeInfo;
    return {
        // scoring
        &TypeInfo::of<IGameManager>(),
        &TypeInfo::of<GameController>(),
        &TypeInfo::of<ScoreTotal>(),
        // levels
        &TypeInfo::of<LevelManager>(),
        &TypeInfo::of<TransportManager>(),
        &TypeInfo::of<PlayerPose>(),
        // ui
        &TypeInfo::of<Camera2DFollow>(),
        &TypeInfo::of<CameraFocus>(),
    };
}

} // namespace ragride
