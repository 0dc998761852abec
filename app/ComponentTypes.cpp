/*
 * Fills a registry with the engine's types first, then the game's under the label "game".
 */
#include "app/ComponentTypes.h"

#include "game/GameTypes.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/runtime/EngineTypes.h"

namespace ragride {

void registerAllTypes(platform::ComponentRegistry& registry) {
    platform::registerEngineTypes(registry);
    registry.add(gameComponentTypes(), "game");
}

} // namespace ragride
