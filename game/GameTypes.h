// The game's component types, for the scene-file registry. A new game component is added here.
#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace ragride {

std::vector<const platform::TypeInfo*> gameComponentTypes();

} // namespace ragride
