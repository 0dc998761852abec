#include "platform/terrain/TerrainTypes.h"

#include "platform/terrain/GroundCurve.h"

namespace platform {

std::vector<const TypeInfo*> terrainComponentTypes() {
    return {&TypeInfo::of<GroundCurve>()};
}

} // namespace platform
