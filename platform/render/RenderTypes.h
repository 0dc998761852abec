// The component types of the drawing layer, for the scene-file registry.
#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace platform {

std::vector<const TypeInfo*> renderComponentTypes();

} // namespace platform
