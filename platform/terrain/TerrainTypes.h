// The terrain component types, for the scene-file registry.
#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace platform {

std::vector<const TypeInfo*> terrainComponentTypes();

} // namespace platform
