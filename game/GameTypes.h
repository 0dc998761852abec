// The game's component types, for the scene-file registry. Each folder lists its own types in its
// *Types.cpp; a new component is added to the list of the folder it lives in.
#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace ragride {

// Every game component type, folder by folder.
std::vector<const platform::TypeInfo*> gameComponentTypes();

std::vector<const platform::TypeInfo*> scoringComponentTypes();
std::vector<const platform::TypeInfo*> ragdollComponentTypes();
std::vector<const platform::TypeInfo*> effectsComponentTypes();
std::vector<const platform::TypeInfo*> levelsComponentTypes();
std::vector<const platform::TypeInfo*> menusComponentTypes();
std::vector<const platform::TypeInfo*> cameraComponentTypes();
std::vector<const platform::TypeInfo*> vehiclesComponentTypes();
std::vector<const platform::TypeInfo*> hazardsComponentTypes();
std::vector<const platform::TypeInfo*> groundComponentTypes();
std::vector<const platform::TypeInfo*> uiComponentTypes();
std::vector<const platform::TypeInfo*> servicesComponentTypes();
std::vector<const platform::TypeInfo*> shopComponentTypes();

} // namespace ragride
