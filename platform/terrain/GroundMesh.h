// Turns an edited ground curve into the three meshes the ground is drawn with: the surface stripe,
// the ground body and the grass. Each mesh is a strip of quads whose vertices are numbered surface
// first, then the lower edge, so its outline is one closed path that starts at vertex 0.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<int> triangles; // three vertex indices per triangle, counter-clockwise
};

struct GroundShape {
    std::vector<Vec2> points;  // the surface from left to right, in the terrain object's coordinates
    int smoothing = 4;         // points inserted between two edited points (0: straight segments)
    float bottom = -20;        // y of the ground body's flat underside
    float stripeDepth = 0.6f;  // thickness of the darker band under the surface
    float grassHeight = 0.35f; // thickness of the grass on top of the surface
};

struct GroundMeshes {
    MeshData stripe;
    MeshData body;
    MeshData grass;
};

// The surface after smoothing (a Catmull-Rom curve through the edited points); points that do not
// advance to the right are dropped, so the surface never folds back on itself.
std::vector<Vec2> smoothSurface(const GroundShape& shape);
GroundMeshes buildGroundMeshes(const GroundShape& shape);

// A strip between an upper and a lower line of the same length: vertices 0..n-1 are the upper line,
// n..2n-1 the lower one, triangles wound counter-clockwise.
MeshData stripMesh(const std::vector<Vec2>& upper, const std::vector<Vec2>& lower);

// One tile of a line that repeats every `width` from the first point: the points of one period,
// smoothed as a loop so that the end meets the next tile's start, from x0 to x0 + width.
std::vector<Vec2> smoothLoop(const std::vector<Vec2>& points, float width, int smoothing);

} // namespace platform
