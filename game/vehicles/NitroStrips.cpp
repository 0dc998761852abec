/*
 * Appends an entry when a nitro area is entered, removes one match on exit, then drops references
 * to destroyed strips.
 */
#include "game/vehicles/NitroStrips.h"

#include <algorithm>

#include "game/SceneTags.h"

namespace ragride {

void NitroStrips::enter(const platform::SceneObject& area) {
    if (area.tag != kNitroTag) return;
    if (auto* strip = area.get<Nitro>()) strips_.emplace_back(strip);
}

void NitroStrips::exit(const platform::SceneObject& area) {
    if (area.tag != kNitroTag) return;
    Nitro* strip = area.get<Nitro>();
    auto it = std::find_if(strips_.begin(), strips_.end(), [&](auto& s) { return s.get() == strip; });
    // With two entries for one strip, the first exit leaves one, so eachSpeed still pushes.
    if (it != strips_.end()) strips_.erase(it);
    std::erase_if(strips_, [](auto& s) { return !s; });
}

} // namespace ragride
