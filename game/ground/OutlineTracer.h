// Traces the outline of a triangle mesh into closed paths, as the ground collider is built: edges used
// by an odd number of triangles form the outline; each outline vertex leads to the next one; paths are
// found starting at vertex 0, then at one above the highest vertex used so far.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ragride {

struct OutlineTrace {
    std::vector<std::vector<platform::Vec2>> paths; // in the triangles' winding direction
    std::string error;                              // empty when tracing ended normally
};

// `triangles` holds vertex indices, three per triangle; a trailing partial triangle is ignored.
// Tracing is bounded: a path longer than the vertex count (outlines that touch and never lead back
// to the start) ends the trace with an error, keeping the paths traced before.
OutlineTrace traceOutlines(const std::vector<int>& triangles, const std::vector<platform::Vec3>& vertices);

} // namespace ragride
