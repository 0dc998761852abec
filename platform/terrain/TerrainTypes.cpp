/*
 * Lists the type descriptions of the terrain components; a new component must be added here.
 */
#include "platform/terrain/TerrainTypes.h"

#include "platform/terrain/GroundCurve.h"
#include "platform/terrain/HillCurve.h"

namespace platform {

std::vector<const TypeInfo*> terrainComponentTypes() {
    return {&TypeInfo::of<GroundCurve>(), &TypeInfo::of<HillCurve>()};
}

} // namespace platform
