// A polygon given as one or more closed paths of points in the object's local frame (shifted by
// `offset`). On a static body (or with no rigid body) each path is a closed chain: outlines are solid
// from the outside and paths inside another outline are holes, whatever their winding. On a moving body,
// or as a trigger, each path is cut into convex pieces, so it is filled. Paths with fewer than three
// distinct points or no area are skipped with a log line.
#pragma once

#include <span>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class PolygonCollider : public Behaviour<PolygonCollider, Collider> {
public:
    static constexpr const char* kTypeName = "PolygonCollider";
    static void describe(Describe<PolygonCollider>& d) {
        describeCommon(d);
        d.field("paths", &PolygonCollider::paths);
    }

    // Copied with each spawned copy, so kept in recycled storage.
    RecycledVector<RecycledVector<Vec2>> paths;

    int pathCount() const { return static_cast<int>(paths.size()); }
    // New paths are empty; the shape is rebuilt at once after each change.
    void setPathCount(int count);
    std::span<const Vec2> path(int index) const;
    void setPath(int index, std::span<const Vec2> points);
    void setPaths(std::vector<std::vector<Vec2>> all);

    void buildShape(physics_internal::ShapeSink& sink) const override;
    bool shapeDependsOnBodyType() const override { return true; }
};

} // namespace platform
