// The component types of this folder (the effect templates), for the scene-file registry.
#include "game/GameTypes.h"

#include "game/effects/EffectManager.h"

namespace ragride {

std::vector<const platform::TypeInfo*> effectsComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<EffectManager>(),
    };
}

} // namespace ragride
