// The component types of this folder (the score of a level run and the banked total), for the scene-file
// registry.
#include "game/GameTypes.h"

#include "game/scoring/BestRunKeeper.h"
#include "game/scoring/DamageTally.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "game/scoring/ScoreTotal.h"

namespace ragride {

std::vector<const platform::TypeInfo*> scoringComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<IGameManager>(), &TypeInfo::of<GameController>(), &TypeInfo::of<ScoreTotal>(),
        &TypeInfo::of<DamageTally>(),  &TypeInfo::of<BestRunKeeper>(),
    };
}

} // namespace ragride
