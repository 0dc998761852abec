#include "game/GameTypes.h"

#include "game/ground/ColliderCreator.h"
#include "game/ground/Terrain2D.h"
#include "game/hazards/EffectManager.h"
#include "game/levels/GameMenu.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PlayerPose.h"
#include "game/levels/TransportManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/Enemy_run.h"
#include "game/ragdoll/Hero.h"
#include "game/ragdoll/Ignore2D.h"
#include "game/ragdoll/PyramideStick.h"
#include "game/ragdoll/SoundManager.h"
#include "game/ragdoll/TriggerAddEnemy.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "game/scoring/ScoreTotal.h"
#include "game/ui/Camera2DFollow.h"
#include "game/vehicles/CarNitro.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/Nitro.h"
#include "game/vehicles/carController.h"

namespace ragride {

std::vector<const platform::TypeInfo*> gameComponentTypes() {
    using platform::TypeInfo;
    return {
        // scoring
        &TypeInfo::of<IGameManager>(),
        &TypeInfo::of<GameController>(),
        &TypeInfo::of<ScoreTotal>(),
        // ragdolls and enemies
        &TypeInfo::of<Body>(),
        &TypeInfo::of<Hero>(),
        &TypeInfo::of<Ignore2D>(),
        &TypeInfo::of<Enemy>(),
        &TypeInfo::of<Enemy_run>(),
        &TypeInfo::of<SoundManager>(),
        &TypeInfo::of<PyramideStick>(),
        &TypeInfo::of<TriggerAddEnemy>(),
        // hazards
        &TypeInfo::of<EffectManager>(),
        // levels
        &TypeInfo::of<LevelManager>(),
        &TypeInfo::of<GameMenu>(),
        &TypeInfo::of<TransportManager>(),
        &TypeInfo::of<PlayerPose>(),
        // ui
        &TypeInfo::of<Camera2DFollow>(),
        &TypeInfo::of<CameraFocus>(),
        // vehicles
        &TypeInfo::of<carController>(),
        &TypeInfo::of<Chassis>(),
        &TypeInfo::of<ChassisConnect>(),
        &TypeInfo::of<CarNitro>(),
        &TypeInfo::of<Nitro>(),
        // ground
        &TypeInfo::of<Terrain2D>(),
        &TypeInfo::of<ColliderCreator>(),
    };
}

} // namespace ragride
