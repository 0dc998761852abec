/*
 * Builds point outlines by stepping angles around arc centres, then measures, cuts or triangulates
 * them. An outline leaves its closing edge implied: the last point joins back to the first, so
 * loops over edges wrap with a modulo. Forms that return a vector pass a fresh one to the form
 * that fills the caller's storage. Nothing is shared between calls, so they may come in any order.
 */
#include "platform/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Circumference over 3, rounded up: radius 20 gives 125.7 / 3, so 42 segments. Radius 5 gives 11
// and is raised to 12, and a negative radius counts as zero.
int segmentsForRadius(float radiusPixels) {
    // About one segment per 3 pixels of arc keeps edges smooth without wasting triangles.
    int n = static_cast<int>(std::ceil(2 * kPi * std::max(radiusPixels, 0.0f) / 3.0f));
    return clamp(n, 12, 128);
}

std::vector<Vec2> boxOutline(Vec2 size, float cornerRadius, int segmentsPerCorner) {
    std::vector<Vec2> out;
    boxOutline(size, cornerRadius, segmentsPerCorner, out);
    return out;
}

void boxOutline(Vec2 size, float cornerRadius, int segmentsPerCorner, std::vector<Vec2>& out) {
    float hx = std::abs(size.x) / 2, hy = std::abs(size.y) / 2;
    // No corner may exceed half the shorter side: a 4 x 2 box asked for radius 5 gets 1, which
    // makes its short ends half circles.
    float r = clamp(cornerRadius, 0.0f, std::min(hx, hy));
    out.clear();
    if (r <= 0 || segmentsPerCorner < 1) {
        out.insert(out.end(), {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
        return;
    }
    // The order must match the start angles below: bottom right from -90 degrees, then top right
    // from 0, top left from 90 and bottom left from 180. The straight sides come from joining one
    // arc's end to the next arc's start.
    const Vec2 centers[4] = {{hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
    for (int c = 0; c < 4; ++c) {
        float start = -90.0f + 90.0f * static_cast<float>(c);
        // Both ends of the arc are included, so 6 segments give 7 points a corner and 28 in all.
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            float a =
                (start + 90.0f * static_cast<float>(i) / static_cast<float>(segmentsPerCorner)) * kDegToRad;
            out.push_back(centers[c] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
}

std::vector<Vec2> ellipseOutline(Vec2 radii, int segments) {
    std::vector<Vec2> out;
    ellipseOutline(radii, segments, out);
    return out;
}

void ellipseOutline(Vec2 radii, int segments, std::vector<Vec2>& out) {
    out.clear();
    segments = std::max(segments, 3);
    out.reserve(static_cast<std::size_t>(segments));
    // Stops one step short of the full turn, because a point at 360 degrees would repeat the
    // first.
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
}

std::vector<Vec2> capsuleOutline(Vec2 size, int segmentsPerEnd) {
    std::vector<Vec2> out;
    capsuleOutline(size, segmentsPerEnd, out);
    return out;
}

void capsuleOutline(Vec2 size, int segmentsPerEnd, std::vector<Vec2>& out) {
    float w = std::abs(size.x), h = std::abs(size.y);
    bool upright = h >= w;
    float r = (upright ? w : h) / 2;
    // Distance from the middle to each arc centre: a 1 x 3 capsule has r 0.5 and centres at y = 1
    // and -1. Equal sides give 0, a circle.
    float half = std::max((upright ? h : w) / 2 - r, 0.0f);
    segmentsPerEnd = std::max(segmentsPerEnd, 2);
    out.clear();
    for (int end = 0; end < 2; ++end) {
        // The two half circles, each turning half a revolution, counter-clockwise.
        float start = upright ? (end == 0 ? 0.0f : 180.0f) : (end == 0 ? -90.0f : 90.0f);
        Vec2 c = upright ? Vec2{0, end == 0 ? half : -half} : Vec2{end == 0 ? half : -half, 0};
        for (int i = 0; i <= segmentsPerEnd; ++i) {
            float a =
                (start + 180.0f * static_cast<float>(i) / static_cast<float>(segmentsPerEnd)) * kDegToRad;
            out.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
}

// Shoelace sum, positive for counter-clockwise points in a y-up frame and 0 for an empty list.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i)
        a += p[i].cross(p[(i + 1) % n]);
    return a / 2;
}

std::vector<Vec2> clipConvex(const std::vector<Vec2>& polygon, Vec2 normal, float offset) {
    std::vector<Vec2> out;
    std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        float da = normal.dot(a) - offset, db = normal.dot(b) - offset;
        if (da <= 0) out.push_back(a);
        // The strict signs leave a corner lying on the line to the test above, so it is not added
        // twice. With da = -1 and db = 3 the cut falls a quarter of the way from a to b.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

namespace {

// Where the ray from `c` at angle `a` leaves the polygon (the farthest crossing).
Vec2 rayExit(const std::vector<Vec2>& poly, Vec2 c, float a) {
    Vec2 d{std::cos(a), std::sin(a)};
    float best = 0;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
        Vec2 p = poly[i] - c, q = poly[(i + 1) % n] - c;
        Vec2 e = q - p;
        float denom = d.cross(e);
        // An edge parallel to the ray has no single crossing, and dividing by its near-zero cross
        // product would blow up.
        if (std::abs(denom) < 1e-9f) continue;
        float t = p.cross(e) / denom; // along the ray
        float u = p.cross(d) / denom; // along the edge
        // The slack on u keeps a ray through a corner from slipping between the two edges that
        // meet there. With no hit, best stays 0 and the centre itself is returned.
        if (t >= 0 && u >= -1e-5f && u <= 1 + 1e-5f) best = std::max(best, t);
    }
    return c + d * best;
}

float wrapRadians(float a) {
    // fmod keeps the sign of its input, so -90 degrees must be lifted to 270.
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

} // namespace

std::vector<Vec2> sector(const std::vector<Vec2>& polygon, Vec2 center, float startDegrees,
                         float sweepDegrees) {
    if (std::abs(sweepDegrees) >= 360) return polygon;
    std::vector<Vec2> out{center};
    if (polygon.size() < 3 || sweepDegrees == 0) return out;
    float sweep = clamp(sweepDegrees, -360.0f, 360.0f) * kDegToRad;
    float start = startDegrees * kDegToRad;
    float dir = sweep > 0 ? 1.0f : -1.0f;
    // The outline's corners inside the swept range, in sweep order, between the two cut points.
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 p : polygon) {
        Vec2 d = p - center;
        if (d.lengthSquared() < 1e-12f) continue;
        // Angle travelled from the start in the sweep's own direction: with start 90 and sweep
        // -90, a corner at 45 degrees gets 45. Corners exactly on the start or end are left out,
        // since the cut points already stand there.
        float rel = wrapRadians(dir * (std::atan2(d.y, d.x) - start));
        if (rel > 0 && rel < std::abs(sweep)) corners.push_back({rel, p});
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    out.push_back(rayExit(polygon, center, start));
    for (auto& c : corners)
        out.push_back(c.second);
    out.push_back(rayExit(polygon, center, start + sweep));
    return out;
}

bool isConvex(const std::vector<Vec2>& p) {
    std::size_t n = p.size();
    if (n < 3) return false;
    float sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float c = (p[(i + 1) % n] - p[i]).cross(p[(i + 2) % n] - p[(i + 1) % n]);
        // Nearly straight corners have no reliable turn, so they neither set the sign nor break
        // it.
        if (std::abs(c) < 1e-9f) continue;
        if (sign == 0) sign = c;
        if (c * sign < 0) return false;
    }
    return true;
}

std::vector<int> triangulate(const std::vector<Vec2>& polygon) {
    std::vector<int> out, work;
    triangulate(polygon, out, work);
    return out;
}

void triangulate(const std::vector<Vec2>& polygon, std::vector<int>& out, std::vector<int>& idx) {
    out.clear();
    int n = static_cast<int>(polygon.size());
    if (n < 3) return;
    idx.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        idx[static_cast<std::size_t>(i)] = i;
    float orient = signedArea(polygon) >= 0 ? 1.0f : -1.0f;
    auto at = [&](int i) { return polygon[static_cast<std::size_t>(idx[static_cast<std::size_t>(i)])]; };
    // Mixed signs mean outside, whichever way the triangle winds. A point on an edge counts as
    // inside and so blocks the ear.
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    };
    // Ear clipping; a polygon that tangles itself ends with a fan of what is left.
    int guard = n * n;
    while (idx.size() > 3 && guard-- > 0) {
        int m = static_cast<int>(idx.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            Vec2 a = at((i + m - 1) % m), b = at(i), c = at((i + 1) % m);
            // Multiplying by orient makes a convex corner positive for either winding; reflex and
            // straight corners cannot be ears.
            if ((b - a).cross(c - b) * orient <= 0) continue;
            bool blocked = false;
            for (int j = 0; j < m && !blocked; ++j) {
                if (j == i || j == (i + 1) % m || j == (i + m - 1) % m) continue;
                blocked = inside(at(j), a, b, c);
            }
            if (blocked) continue;
            out.insert(out.end(),
                       {idx[static_cast<std::size_t>((i + m - 1) % m)], idx[static_cast<std::size_t>(i)],
                        idx[static_cast<std::size_t>((i + 1) % m)]});
            // Only the working ring shrinks. The triples hold the polygon's original indices, so
            // they stay valid, and the search restarts on the new ring.
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    // Normally three indices remain and this adds the last triangle. Either way the total is n -
    // 2: five points give two ears and one more.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i)
        out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
}

} // namespace platform
