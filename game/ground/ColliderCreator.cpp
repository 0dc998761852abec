#include "game/ground/ColliderCreator.h"

#include "game/ground/OutlineTracer.h"
#include "game/ground/Terrain2D.h"
#include "platform/core/Engine.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Mesh.h"

namespace ragride {

void ColliderCreator::onSetUp() {
    auto* mesh = get<platform::Mesh>();
    if (!mesh) {
        log().info("ColliderCreator: " + object().path() + " has no mesh to trace");
        return;
    }
    OutlineTrace trace = traceOutlines(mesh->triangles, mesh->vertices);

    auto& collider = object().add<platform::PolygonCollider>();
    // The paths traced before a broken vertex stay: the ground is solid as far as it could be traced.
    collider.setPaths(std::move(trace.paths));
    if (!trace.error.empty()) {
        log().info("ColliderCreator: " + object().path() + ": " + trace.error);
        return;
    }
    if (auto* terrain = scene().findFirst<Terrain2D>()) collider.setMaterial(terrain->_mat);
}

} // namespace ragride
