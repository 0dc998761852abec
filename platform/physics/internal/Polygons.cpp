/*
 * Turns outlines into convex polygons small enough for a physics engine, and answers area,
 * containment and direction questions about them. An outline is first cleaned of near-duplicate
 * and collinear points, then either cut into triangles that are joined back into larger convex
 * pieces, or replaced by its hull and split into fans. Counter-clockwise is the positive direction
 * throughout, and the cutting relies on it. Working lists and results belong to the caller and are
 * overwritten by each call, so inputs must not be views into them.
 */
#include "platform/physics/internal/Polygons.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_internal {

namespace {

using Piece = CutScratch::Piece;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. For (0,0), (1,0), (0,1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a - o).cross(b - o);
}

// The tolerance is scaled by both edge lengths, so it bounds the sine of the bend and not a
// distance. A zero-length edge counts as collinear.
bool collinear(Vec2 a, Vec2 b, Vec2 c) {
    float scale = (b - a).length() * (c - b).length();
    return std::abs(cross(a, b, c)) <= 1e-6f * scale;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so they block an ear.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

bool isConvex(const Loop& poly) {
    std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The small negative limit lets flat corners through, which rounding could otherwise make
        // look reflex.
        if (cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -1e-7f) return false;
    }
    return true;
}

// Triangles of a counter-clockwise simple loop into `triangles`; false when no ear can be found.
bool earClip(const Loop& loop, std::vector<int>& idx, std::vector<Piece>& triangles) {
    // Cuts off one corner at a time, working on indices so that the outline itself stays unchanged
    // and pieces can later be matched by shared vertices.
    idx.resize(loop.size());
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<int>(i);
    triangles.clear();
    while (idx.size() > 3) {
        std::size_t n = idx.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
            if (cross(loop[a], loop[b], loop[c]) <= 0) continue; // reflex or flat
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                int p = idx[k];
                if (p == a || p == b || p == c) continue;
                // An outline may touch itself at a point; a vertex lying exactly on a corner of
                // the ear must not block it.
                if (loop[p] == loop[a] || loop[p] == loop[b] || loop[p] == loop[c]) continue;
                if (inTriangle(loop[p], loop[a], loop[b], loop[c])) empty = false;
            }
            if (!empty) continue;
            triangles.push_back({3, {a, b, c}});
            // Ends the scan, since n and the positions are out of date after the removal.
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) {
            triangles.clear();
            return false;
        }
    }
    // The last three points may be flat, and then they add no triangle.
    if (cross(loop[idx[0]], loop[idx[1]], loop[idx[2]]) > 0)
        triangles.push_back({3, {idx[0], idx[1], idx[2]}});
    return !triangles.empty();
}

// Joins p and q over their shared edge when both have it; returns false otherwise. The caller makes
// sure the joined piece fits.
bool joinOverSharedEdge(const Piece& p, const Piece& q, Piece& out) {
    // Both pieces run counter-clockwise, so a shared edge appears as a to b in one and b to a in
    // the other. {0,1,2} and {0,2,3} share the edge between 2 and 0 and become {0,1,2,3}.
    int np = p.size, nq = q.size;
    for (int i = 0; i < np; ++i) {
        int a = p.at[i], b = p.at[(i + 1) % np];
        for (int j = 0; j < nq; ++j) {
            if (q.at[j] != b || q.at[(j + 1) % nq] != a) continue;
            out.size = 0;
            // p from b round to a, then q after a round to before b.
            for (int k = 0; k < np; ++k)
                out.at[out.size++] = p.at[(i + 1 + k) % np];
            // Starts at 2 because both ends of the shared edge were already written from p.
            for (int k = 2; k < nq; ++k)
                out.at[out.size++] = q.at[(j + k) % nq];
            return true;
        }
    }
    return false;
}

void piecePoints(const Piece& piece, const Loop& loop, Loop& poly) {
    poly.clear();
    for (int k = 0; k < piece.size; ++k)
        poly.push_back(loop[piece.at[k]]);
}

} // namespace

// May leave fewer than three points, which callers have to check. Each point is compared with the
// last one kept, so a run of close points shrinks to its first.
void cleanLoop(std::span<const Vec2> points, float weld, Loop& out) {
    out.clear();
    out.reserve(points.size());
    float weld2 = weld * weld;
    for (Vec2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!out.empty() && (p - out.back()).lengthSquared() <= weld2) continue;
        out.push_back(p);
    }
    // The loop closes from last to first, so that pair needs the same welding.
    while (out.size() > 1 && (out.front() - out.back()).lengthSquared() <= weld2)
        out.pop_back();
    bool changed = true;
    // Removing a point changes the corners beside it, so passes repeat until one removes nothing.
    while (changed && out.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            std::size_t n = out.size();
            if (collinear(out[(i + n - 1) % n], out[i], out[(i + 1) % n])) {
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
                // Looks at the same position again, now holding the next point. At 0 the unsigned
                // index wraps round and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
}

float signedArea(std::span<const Vec2> loop) {
    float a = 0;
    for (std::size_t i = 0, n = loop.size(); i < n; ++i)
        a += loop[i].cross(loop[(i + 1) % n]);
    return a * 0.5f;
}

// Counts the edges crossed by a ray towards greater x; an odd count means inside. The strict
// comparison on one side makes a vertex level with p count once, and also rules out dividing by
// zero on a horizontal edge.
bool pointInLoop(Vec2 p, std::span<const Vec2> loop) {
    bool inside = false;
    for (std::size_t i = 0, n = loop.size(), j = n - 1; i < n; j = i++) {
        Vec2 a = loop[i], b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Reverses loops in place by how many others contain them: an outline at depth 0 runs
// counter-clockwise, a hole in it clockwise, an island in the hole counter-clockwise again. Only
// the first point is tested, so loops are expected not to cross.
void orientLoops(LoopList& loops) {
    for (std::size_t i = 0; i < loops.size(); ++i) {
        std::span<Vec2> loop = loops[i];
        if (loop.empty()) continue;
        int depth = 0;
        for (std::size_t k = 0; k < loops.size(); ++k) {
            if (k != i && loops[k].size() >= 3 && pointInLoop(loop[0], loops[k])) ++depth;
        }
        bool wantCounterClockwise = depth % 2 == 0;
        if ((signedArea(loop) > 0) != wantCounterClockwise) std::reverse(loop.begin(), loop.end());
    }
}

// On false, out is empty and the caller needs another way to cover the shape. The input may run
// either way, since a clockwise copy is reversed before ear clipping.
bool convexPieces(std::span<const Vec2> input, int maxVertices, CutScratch& scratch, LoopList& out) {
    out.clear();
    maxVertices = std::min(maxVertices, kMaxPieceVertices);
    Loop& loop = scratch.loop;
    loop.assign(input.begin(), input.end());
    if (loop.size() < 3) return false;
    if (signedArea(loop) < 0) std::reverse(loop.begin(), loop.end());
    std::vector<Piece>& pieces = scratch.pieces;
    if (!earClip(loop, scratch.idx, pieces)) return false;

    // Hertel–Mehlhorn: remove diagonals while the joined pieces stay convex and small enough.
    Piece joined;
    bool merged = true;
    while (merged) {
        // Every join starts the search again, because the erase shifts the pieces and the larger
        // piece may now fit others.
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (std::size_t k = i + 1; k < pieces.size() && !merged; ++k) {
                // The two ends of the shared edge are counted once in the result: two pieces of 5
                // give 8, while 6 and 5 give 9 and exceed a limit of 8.
                if (pieces[i].size + pieces[k].size - 2 > maxVertices) continue;
                if (!joinOverSharedEdge(pieces[i], pieces[k], joined)) continue;
                piecePoints(joined, loop, scratch.poly);
                if (!isConvex(scratch.poly)) continue;
                pieces[i] = joined;
                pieces.erase(pieces.begin() + static_cast<long>(k));
                merged = true;
            }
        }
    }
    float covered = 0;
    for (const Piece& piece : pieces) {
        piecePoints(piece, loop, scratch.poly);
        covered += signedArea(scratch.poly);
        out.add(scratch.poly);
    }
    // Ear clipping does not notice an outline that crosses itself; its pieces then do not add up.
    float area = signedArea(loop);
    // The tolerance is 0.001 up to an area of 1 and grows with it above: an area of 50 allows
    // 0.05.
    if (std::abs(covered - area) > 1e-3f * std::max(1.0f, area)) {
        out.clear();
        return false;
    }
    return true;
}

// Sorts the points, then builds the lower side left to right and the upper side back again. The
// result is counter-clockwise without collinear points; fewer than three distinct points are
// handed back as they are.
void convexHull(std::span<const Vec2> points, Loop& hull, Loop& work) {
    Loop& pts = work;
    pts.assign(points.begin(), points.end());
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) {
        hull.assign(pts.begin(), pts.end());
        return;
    }
    hull.resize(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Dropping at zero as well as below removes points in the middle of a straight side.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // t protects the end of the lower side, so the upper pass cannot remove it.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The upper pass finishes on the starting point again, and that copy is dropped.
    hull.resize(k - 1);
}

// Expects a convex outline and a limit of at least 3, as a smaller one would not let the fan
// advance.
void splitConvex(std::span<const Vec2> convex, int maxVertices, LoopList& out) {
    out.clear();
    if (static_cast<int>(convex.size()) <= maxVertices) {
        out.add(convex);
        return;
    }
    // Fans from the first point, each sharing its last edge with the next.
    std::size_t start = 1;
    while (start + 1 < convex.size()) {
        // With 12 points and a limit of 8, the first part is point 0 with 1 to 7 and the second is
        // point 0 with 7 to 11.
        std::size_t end = std::min(convex.size() - 1, start + static_cast<std::size_t>(maxVertices) - 2);
        // The first point, then start..end: two runs of the outline.
        out.add(convex.subspan(0, 1));
        out.extendLast(convex.subspan(start, end - start + 1));
        start = end;
    }
}

} // namespace platform::physics_internal
