// What the game scene's spawners can build, read from the game scene's file without loading it: the
// level templates of its LevelManager and the vehicle templates of its TransportManager, by number.
// The menus list them, so a level or vehicle added to the game scene shows up there by itself.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace ragride {

struct SpawnerCatalog {
    std::vector<std::string> levels;   // template names ("levels/level0"); "" where the list has a gap
    std::vector<std::string> vehicles; // template names ("vehicles/tractor")
};

// Empty lists, with a log line, when the game scene cannot be read.
SpawnerCatalog readSpawnerCatalog(platform::Engine& engine);

} // namespace ragride
