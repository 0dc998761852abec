/*
 * Looks up the scene-file reader and the template library in the engine, reads the game scene into
 * temporary objects, finds the first manager of each kind among them and turns its template list
 * into names. The catalog holds plain strings, so it stays valid after those objects are released
 * on return.
 */
#include "game/levels/SpawnerCatalog.h"

#include "game/SceneIndex.h"
#include "game/levels/LevelManager.h"
#include "game/levels/TransportManager.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"

namespace ragride {

namespace {

template <class T>
T* firstIn(const std::vector<std::unique_ptr<platform::SceneObject>>& roots) {
    for (auto& r : roots) {
        if (T* t = r->componentInChildren<T>(true)) return t;
    }
    return nullptr;
}

// A gap becomes an empty string rather than being skipped, so a name's position is still its
// template's index in the manager's list.
std::vector<std::string> names(const std::vector<platform::TemplateRef>& list,
                               platform::TemplateLibrary& lib) {
    std::vector<std::string> out;
    for (auto& t : list)
        out.push_back(t ? lib.nameOf(t.get()) : std::string());
    return out;
}

} // namespace

SpawnerCatalog readSpawnerCatalog(platform::Engine& engine) {
    SpawnerCatalog catalog;
    auto* files = engine.find<platform::SceneFiles>();
    auto* library = engine.find<platform::TemplateLibrary>();
    if (!files || !library) {
        engine.log().info("the game scene's levels and vehicles cannot be listed: no scene files");
        return catalog;
    }
    platform::Problems problems;
    auto roots = files->read(scenes::game, problems);
    if (roots.empty()) {
        engine.log().info("the game scene's levels and vehicles cannot be listed: the game scene has " +
                          std::to_string(problems.size()) + " problem(s)");
        return catalog;
    }
    // A scene without this manager leaves the list empty, with no log line.
    if (auto* levels = firstIn<LevelManager>(roots)) catalog.levels = names(levels->levels, *library);
    if (auto* vehicles = firstIn<TransportManager>(roots))
        catalog.vehicles = names(vehicles->transport, *library);
    return catalog;
}

} // namespace ragride
