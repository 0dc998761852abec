// Outlines of the shapes everything is drawn from (boxes with or without round corners, ellipses,
// capsules), cut to a fill fraction, and split into triangles. Plain geometry, no drawing.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform {

// How many segments a full turn of a curve with this radius in pixels needs to look round.
int segmentsForRadius(float radiusPixels);

// Outlines centred on the origin, counter-clockwise in a y-up frame. The forms that take `out` replace
// its content and keep its storage, for drawing that runs every frame.
std::vector<Vec2> boxOutline(Vec2 size, float cornerRadius = 0, int segmentsPerCorner = 6);
void boxOutline(Vec2 size, float cornerRadius, int segmentsPerCorner, std::vector<Vec2>& out);
std::vector<Vec2> ellipseOutline(Vec2 radii, int segments);
void ellipseOutline(Vec2 radii, int segments, std::vector<Vec2>& out);
// Round ends on the shorter side: a 1 x 3 capsule stands upright.
std::vector<Vec2> capsuleOutline(Vec2 size, int segmentsPerEnd);
void capsuleOutline(Vec2 size, int segmentsPerEnd, std::vector<Vec2>& out);

float signedArea(const std::vector<Vec2>& polygon);
// The part of a convex polygon on the side of the line where dot(normal, p) <= offset.
std::vector<Vec2> clipConvex(const std::vector<Vec2>& polygon, Vec2 normal, float offset);
// The part of a polygon that is star-shaped around `center` (every convex one is) swept from
// `startDegrees` by `sweepDegrees` (positive is counter-clockwise), as an outline whose first point
// is the centre; a full turn is the polygon itself.
std::vector<Vec2> sector(const std::vector<Vec2>& polygon, Vec2 center, float startDegrees,
                         float sweepDegrees);
// Triangles of a simple polygon (either winding), as index triples; empty for fewer than 3 points.
std::vector<int> triangulate(const std::vector<Vec2>& polygon);
// The same into `out`, with `work` as room to work in; both keep their storage.
void triangulate(const std::vector<Vec2>& polygon, std::vector<int>& out, std::vector<int>& work);
bool isConvex(const std::vector<Vec2>& polygon);

} // namespace platform
