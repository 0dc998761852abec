/*
 * Turns edited points into smooth lines that run left to right, and pairs of such lines into
 * triangle strips. Points that do not advance in x are dropped first, then each gap is sampled on
 * a Catmull-Rom curve. The open ground line repeats its end points as missing neighbours, while
 * the loop takes them from the adjoining tiles. The ground's three strips share one smoothed
 * surface, so their edges meet without gaps.
 */
#include "platform/terrain/GroundMesh.h"

#include <algorithm>

namespace platform {

namespace {

// The curve is at p1 for t = 0 and at p2 for t = 1; p0 and p3 only shape the slope. It can
// overshoot: heights 0, 1, 1, 0 give 1.125 at t = 0.5.
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

} // namespace

// Both lines must have the same length, as the lower vertices are found by adding the upper line's
// count. With 3 points each, the first quad is 0, 3, 4 and 0, 4, 1.
MeshData stripMesh(const std::vector<Vec2>& upper, const std::vector<Vec2>& lower) {
    MeshData m;
    int n = static_cast<int>(upper.size());
    for (auto& p : upper)
        m.vertices.emplace_back(p);
    for (auto& p : lower)
        m.vertices.emplace_back(p);
    for (int i = 0; i + 1 < n; ++i) {
        int u0 = i, u1 = i + 1, l0 = n + i, l1 = n + i + 1;
        m.triangles.insert(m.triangles.end(), {u0, l0, l1, u0, l1, u1});
    }
    return m;
}

namespace {

std::vector<Vec2> offset(const std::vector<Vec2>& line, float dy) {
    std::vector<Vec2> out;
    out.reserve(line.size());
    for (auto& p : line)
        out.push_back({p.x, p.y + dy});
    return out;
}

} // namespace

std::vector<Vec2> smoothSurface(const GroundShape& shape) {
    std::vector<Vec2> pts;
    for (auto& p : shape.points) {
        if (pts.empty() || p.x > pts.back().x) pts.push_back(p);
    }
    if (pts.size() < 3 || shape.smoothing <= 0) return pts;
    std::vector<Vec2> out;
    // Smoothing 4 gives t = 0, 0.2, 0.4, 0.6 and 0.8; t = 1 is left to the next segment's start,
    // and so the last point is added after the loop.
    int steps = shape.smoothing + 1;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 p0 = i == 0 ? pts[i] : pts[i - 1];
        Vec2 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
        for (int s = 0; s < steps; ++s) {
            Vec2 q =
                catmullRom(p0, pts[i], pts[i + 1], p3, static_cast<float>(s) / static_cast<float>(steps));
            // Uneven spacing can make the curve swing back in x. For points at x = 0, 10, 11, 12
            // and smoothing 4, a sample lands at 11.048, so the later ones at 11.032 and 10.944
            // and the edited point at 11 are dropped.
            if (out.empty() || q.x > out.back().x) out.push_back(q);
        }
    }
    if (pts.back().x > out.back().x) out.push_back(pts.back());
    return out;
}

GroundMeshes buildGroundMeshes(const GroundShape& shape) {
    GroundMeshes meshes;
    std::vector<Vec2> surface = smoothSurface(shape);
    if (surface.size() < 2) return meshes;

    float lowest = surface.front().y;
    for (auto& p : surface)
        lowest = std::min(lowest, p.y);
    // The underside stays at least 1 below the smoothed line, which may dip lower than the edited
    // points: bottom -20 with a lowest point of -25 becomes -26.
    float bottom = std::min(shape.bottom, lowest - 1.0f);
    std::vector<Vec2> floor;
    for (auto& p : surface)
        floor.push_back({p.x, bottom});

    meshes.body = stripMesh(surface, floor);
    meshes.stripe = stripMesh(surface, offset(surface, -shape.stripeDepth));
    meshes.grass = stripMesh(offset(surface, shape.grassHeight), surface);
    return meshes;
}

std::vector<Vec2> smoothLoop(const std::vector<Vec2>& points, float width, int smoothing) {
    std::vector<Vec2> pts;
    for (auto& p : points) {
        // A point at or beyond the first x plus the width would overlap the next tile.
        if (pts.empty() || (p.x > pts.back().x && p.x < points.front().x + width)) pts.push_back(p);
    }
    if (pts.empty() || width <= 0) return {};
    std::size_t n = pts.size();
    // The point at index i of the endless line: the period's points shifted by whole tiles.
    auto at = [&](long i) {
        // Rounds down for negative indices too: with 3 points, index -1 is tile -1, point 2, where
        // plain division would give tile 0 and a negative index.
        long tile =
            i >= 0 ? i / static_cast<long>(n) : -((-i + static_cast<long>(n) - 1) / static_cast<long>(n));
        Vec2 p = pts[static_cast<std::size_t>(i - tile * static_cast<long>(n))];
        return Vec2{p.x + static_cast<float>(tile) * width, p.y};
    };
    std::vector<Vec2> out;
    int steps = std::max(smoothing, 0) + 1;
    for (long i = 0; i < static_cast<long>(n); ++i) {
        for (int s = 0; s < steps; ++s) {
            Vec2 q = catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2),
                                static_cast<float>(s) / static_cast<float>(steps));
            if (out.empty() || q.x > out.back().x) out.push_back(q);
        }
    }
    // The first point, one width further on, closes the tile at the height where the next one
    // starts.
    out.push_back(at(static_cast<long>(n)));
    return out;
}

} // namespace platform
