/*
 * Joins the component lists of the game's folders into one list of type pointers, in the order of
 * the calls below. A folder whose function is not called here stays out of the result, however
 * complete its own list is.
 */
#include "game/GameTypes.h"

namespace ragride {

std::vector<const platform::TypeInfo*> gameComponentTypes() {
    std::vector<const platform::TypeInfo*> types;
    auto append = [&](const std::vector<const platform::TypeInfo*>& more) {
        types.insert(types.end(), more.begin(), more.end());
    };
    append(scoringComponentTypes());
    append(ragdollComponentTypes());
    append(effectsComponentTypes());
    append(levelsComponentTypes());
    append(menusComponentTypes());
    append(cameraComponentTypes());
    append(vehiclesComponentTypes());
    append(hazardsComponentTypes());
    append(groundComponentTypes());
    append(uiComponentTypes());
    append(servicesComponentTypes());
    append(shopComponentTypes());
    return types;
}

} // namespace ragride
