/*
 * Collects the component types of six subsystems into one registry, each list under its
 * subsystem's label. A new subsystem needs its own line here before its components can be found
 * through the registry.
 */
#include "platform/runtime/EngineTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderTypes.h"
#include "platform/terrain/TerrainTypes.h"
#include "platform/ui/UiTypes.h"

namespace platform {

void registerEngineTypes(ComponentRegistry& registry) {
    registry.add(physicsComponentTypes(), "physics");
    registry.add(renderComponentTypes(), "render");
    registry.add(uiComponentTypes(), "ui");
    registry.add(audioComponentTypes(), "audio");
    registry.add(animationComponentTypes(), "animation");
    registry.add(terrainComponentTypes(), "terrain");
}

} // namespace platform
