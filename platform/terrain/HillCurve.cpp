/*
 * Smooths one tile of points into a loop, fills it down to a flat floor and stores the strip in
 * this object's Mesh.
 */
#include "platform/terrain/HillCurve.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/terrain/GroundMesh.h"

namespace platform {

void HillCurve::describe(Describe<HillCurve>& d) {
    d.field("points", &HillCurve::points)
        .field("width", &HillCurve::width)
        .field("smoothing", &HillCurve::smoothing)
        .field("bottom", &HillCurve::bottom);
}

void HillCurve::rebuild() {
    std::vector<Vec2> top = smoothLoop(points, width, smoothing);
    MeshData data;
    if (top.size() >= 2) {
        float low = bottom;
        // The floor drops to 1 below the lowest point when `bottom` is not that low.
        for (auto& p : top)
            low = std::min(low, p.y - 1);
        std::vector<Vec2> floor;
        for (auto& p : top)
            floor.push_back({p.x, low});
        data = stripMesh(top, floor);
    }
    Mesh* mesh = object().get<Mesh>();
    if (!mesh) mesh = &object().add<Mesh>();
    mesh->vertices = std::move(data.vertices);
    mesh->triangles = std::move(data.triangles);
    // Colours of an earlier mesh would not match the new vertices.
    mesh->colors.clear();
    // Only a renderer made here is set to repeat; an existing one keeps its own setting.
    if (!object().get<MeshRenderer>()) object().add<MeshRenderer>().repeat = true;
}

} // namespace platform
