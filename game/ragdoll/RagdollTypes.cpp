// The component types of this folder (stick figures: bones, assembly, figure roots and their companions), for
// the scene-file registry.
#include "game/GameTypes.h"

#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/Enemy_run.h"
#include "game/ragdoll/Hero.h"
#include "game/ragdoll/Ignore2D.h"
#include "game/ragdoll/PyramideStick.h"
#include "game/ragdoll/SoundManager.h"

namespace ragride {

std::vector<const platform::TypeInfo*> ragdollComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<Body>(),          &TypeInfo::of<Hero>(),      &TypeInfo::of<Ignore2D>(),
        &TypeInfo::of<Enemy>(),         &TypeInfo::of<Enemy_run>(), &TypeInfo::of<SoundManager>(),
        &TypeInfo::of<PyramideStick>(),
    };
}

} // namespace ragride
