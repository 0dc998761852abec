// The component types of this folder (spawners of levels, vehicles, riders' poses and enemies), for the
// scene-file registry.
#include "game/GameTypes.h"

#include "game/levels/LevelManager.h"
#include "game/levels/PlayerPose.h"
#include "game/levels/TransportManager.h"
#include "game/levels/TriggerAddEnemy.h"

namespace ragride {

std::vector<const platform::TypeInfo*> levelsComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<LevelManager>(),
        &TypeInfo::of<TransportManager>(),
        &TypeInfo::of<PlayerPose>(),
        &TypeInfo::of<TriggerAddEnemy>(),
    };
}

} // namespace ragride
