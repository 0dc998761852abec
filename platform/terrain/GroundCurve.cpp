#include "platform/terrain/GroundCurve.h"
#include "platform/core/Engine.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

namespace {

SceneObject& meshChild(SceneObject& parent, const char* name) {
    for (auto& child : parent.children()) {
        if (child->name == name && !child->isDestroying()) return *child;
    }
    if (Scene* scene = parent.scene()) return scene->createObject(name, &parent);
    return parent.createChild(name);
}

void fill(SceneObject& object, const MeshData& data, Color color, int order, std::vector<Color> colors = {}) {
    Mesh* mesh = object.get<Mesh>();
    if (!mesh) mesh = &object.add<Mesh>();
    mesh->vertices = data.vertices;
    mesh->triangles = data.triangles;
    mesh->colors = std::move(colors);
    MeshRenderer* renderer = object.get<MeshRenderer>();
    if (!renderer) renderer = &object.add<MeshRenderer>();
    renderer->color = color;
    renderer->sortingOrder = order;
}

} // namespace

void GroundCurve::describe(Describe<GroundCurve>& d) {
    d.field("points", &GroundCurve::points)
        .field("smoothing", &GroundCurve::smoothing)
        .field("bottom", &GroundCurve::bottom)
        .field("stripeDepth", &GroundCurve::stripeDepth)
        .field("grassHeight", &GroundCurve::grassHeight)
        .field("bodyColor", &GroundCurve::bodyColor)
        .field("stripeColor", &GroundCurve::stripeColor)
        .field("grassColor", &GroundCurve::grassColor)
        .field("grassTopColor", &GroundCurve::grassTopColor)
        .field("sortingOrder", &GroundCurve::sortingOrder);
}

GroundShape GroundCurve::shape() const {
    GroundShape s;
    s.points = points;
    s.smoothing = smoothing;
    s.bottom = bottom;
    s.stripeDepth = stripeDepth;
    s.grassHeight = grassHeight;
    return s;
}

void GroundCurve::rebuild() {
    GroundMeshes meshes = buildGroundMeshes(shape());
    // Made in this order so that the body is the second mesh under the terrain object.
    SceneObject& stripe = meshChild(object(), kStripe);
    SceneObject& body = meshChild(object(), kBody);
    SceneObject& grass = meshChild(object(), kGrass);

    fill(stripe, meshes.stripe, stripeColor, sortingOrder + 1);
    fill(body, meshes.body, bodyColor, sortingOrder);
    // The grass's upper line is its first half of vertices: a lighter top edge fading into the grass.
    std::vector<Color> shades(meshes.grass.vertices.size(), grassColor);
    for (std::size_t i = 0; i < shades.size() / 2; ++i)
        shades[i] = grassTopColor;
    fill(grass, meshes.grass, Color{}, sortingOrder + 2, std::move(shades));
}

} // namespace platform
