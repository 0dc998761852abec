// Every component type the game's data files may name: the engine's and the game's own.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace ragride {

void registerAllTypes(platform::ComponentRegistry& registry);

} // namespace ragride
