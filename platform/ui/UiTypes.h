// The component types of the user-interface toolkit, for the scene-file registry.
#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace platform {

std::vector<const TypeInfo*> uiComponentTypes();

} // namespace platform
