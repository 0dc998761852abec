/*
 * Builds the ground's child meshes from the curve's fields and answers where the surface lies in
 * world coordinates. Creation runs the rebuild, which copies the fields into a GroundShape, has
 * the meshes computed from it and puts them into the children. The surface queries smooth and
 * transform the points afresh on each call, so they follow a changed field at once, while the
 * drawn meshes change only with the next rebuild.
 */
#include "platform/terrain/GroundCurve.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

namespace {

SceneObject& meshChild(SceneObject& parent, const char* name) {
    for (auto& child : parent.children()) {
        // A child already being destroyed is passed over, as a mesh put on it would go with it.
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
    // Without a colour list this empties the one left by an earlier fill.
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

// A field added to GroundShape must be copied here too, or the meshes and the surface use its
// default.
GroundShape GroundCurve::shape() const {
    GroundShape s;
    s.points = points;
    s.smoothing = smoothing;
    s.bottom = bottom;
    s.stripeDepth = stripeDepth;
    s.grassHeight = grassHeight;
    return s;
}

std::vector<Vec2> GroundCurve::worldSurface() const {
    std::vector<Vec2> line = smoothSurface(shape());
    for (auto& p : line)
        p = object().transformPoint(p);
    return line;
}

std::optional<float> GroundCurve::surfaceAt(float worldX) const {
    std::vector<Vec2> line = worldSurface();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        Vec2 a = line[i], b = line[i + 1];
        if (a.x > b.x) std::swap(a, b); // a mirrored curve runs right to left
        if (worldX < a.x || worldX > b.x) continue;
        // A segment with no width gives the height of its first end instead of dividing by zero.
        // Otherwise, from (2, 1) to (4, 5), x = 3 gives t = 0.5 and height 3.
        float t = b.x > a.x ? (worldX - a.x) / (b.x - a.x) : 0.0f;
        return a.y + t * (b.y - a.y);
    }
    return std::nullopt;
}

std::pair<float, float> GroundCurve::surfaceSpan() const {
    std::vector<Vec2> line = worldSurface();
    if (line.empty()) return {0, 0};
    // The ends are put in order because a mirrored curve has its first point on the right.
    return std::minmax(line.front().x, line.back().x);
}

void GroundCurve::rebuild() {
    // With fewer than two usable points the meshes are empty, and filling the children with them
    // clears what they showed before.
    GroundMeshes meshes = buildGroundMeshes(shape());
    // Made in this order so that the body is the second mesh under the terrain object.
    SceneObject& stripe = meshChild(object(), kStripe);
    SceneObject& body = meshChild(object(), kBody);
    SceneObject& grass = meshChild(object(), kGrass);

    fill(stripe, meshes.stripe, stripeColor, sortingOrder + 1);
    fill(body, meshes.body, bodyColor, sortingOrder);
    // The grass's upper line is its first half of vertices: a lighter top edge fading into the grass.
    std::vector<Color> shades(meshes.grass.vertices.size(), grassColor);
    // This relies on stripMesh numbering the upper line first: 3 surface points make 6 vertices,
    // of which 0 to 2 get the lighter colour.
    for (std::size_t i = 0; i < shades.size() / 2; ++i)
        shades[i] = grassTopColor;
    fill(grass, meshes.grass, Color{}, sortingOrder + 2, std::move(shades));
}

} // namespace platform
