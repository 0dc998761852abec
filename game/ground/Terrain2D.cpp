/*
 * Picks the ground body among the terrain's enabled meshes and hands it to ColliderCreator, which
 * reads `_mat` back from the scene's first Terrain2D. With fewer than two meshes it logs and
 * leaves the objects unchanged.
 */
#include "game/ground/Terrain2D.h"
#include "game/SceneTags.h"

#include "game/ground/ColliderCreator.h"
#include "platform/core/Engine.h"

namespace ragride {

void Terrain2D::describe(platform::Describe<Terrain2D>& d) {
    d.field("_mat", &Terrain2D::_mat).field("_filter", &Terrain2D::_filter);
}

void Terrain2D::onSetUp() {
    // Entries already in the list would shift the index used below.
    _filter.clear();
    for (platform::Mesh* mesh : object().componentsInChildren<platform::Mesh>()) {
        if (mesh->enabled()) _filter.emplace_back(mesh);
    }
    if (_filter.size() < 2) {
        log().info("Terrain2D: " + object().path() + " has " + std::to_string(_filter.size()) +
                   " meshes; the ground body must be the second");
        return;
    }
    // Disabled meshes were skipped, so switching off an earlier one changes which mesh becomes the
    // ground.
    platform::SceneObject& ground = _filter[1]->object();
    ground.add<ColliderCreator>();
    ground.tag = kConcreteTag;
    ground.layer = kGroundLayer;
}

} // namespace ragride
