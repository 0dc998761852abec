// Plane geometry for polygon colliders: cleaning outlines, orienting chain loops and cutting simple
// polygons into the small convex pieces Box2D can simulate.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform::physics_internal {

using Loop = std::vector<Vec2>;

// Drops points closer than `weld` to the previous one (the closing point included) and points that lie
// on the straight line through their neighbours.
Loop cleanLoop(const Loop& points, float weld);
// Positive for counter-clockwise loops.
float signedArea(const Loop& loop);
bool pointInLoop(Vec2 p, const Loop& loop);
// Outlines counter-clockwise, holes (loops inside an odd number of others) clockwise, as one-sided
// chains need them to collide from the outside of the solid.
void orientLoops(std::vector<Loop>& loops);
// Convex pieces of at most `maxVertices` points, counter-clockwise, covering a simple loop of either
// winding (ear clipping, then merging neighbours while they stay convex). Empty when the loop is not
// simple.
std::vector<Loop> convexPieces(const Loop& loop, int maxVertices);
// Counter-clockwise convex hull without repeated or collinear points.
Loop convexHull(Loop points);
// A convex counter-clockwise polygon cut into fans of at most `maxVertices` points.
std::vector<Loop> splitConvex(const Loop& convex, int maxVertices);

} // namespace platform::physics_internal
