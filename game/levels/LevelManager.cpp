#include "game/levels/LevelManager.h"

#include <string>

#include "game/Prefs.h"
#include "game/levels/TemplateIndex.h"

namespace ragride {

void LevelManager::describe(platform::Describe<LevelManager>& d) {
    d.field("levels", &LevelManager::levels)
        .field("_level", &LevelManager::_level)
        .field("curLevel", &LevelManager::curLevel)
        .operation("AddLevel", &LevelManager::AddLevel);
}

void LevelManager::onCreate() {
    if (prefs(*this).hasKey(keys::chosenLevel)) curLevel = prefs(*this).getInt(keys::chosenLevel);
    AddLevel(curLevel);
}

void LevelManager::AddLevel(int _count) {
    if (_level) scene().destroy(*_level);
    int index = validTemplateIndex(levels, _count);
    if (index < 0) {
        log().info("LevelManager: there are no level templates to build");
        return;
    }
    if (index != _count) {
        // A stored index from a build with more levels: build the first level rather than nothing.
        log().info("LevelManager: there is no level " + std::to_string(_count) + "; building level " +
                   std::to_string(index));
    }
    _level = &scene().instantiate(*levels[static_cast<std::size_t>(index)], {0, 0, 0});
    // The run is level `index`'s: the bones weigh their points by it and the summary reports it.
    curLevel = index;
    prefs(*this).setInt(keys::chosenLevel, index);
}

} // namespace ragride
