#include "platform/render/BlendedTriangles.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Canvas.h"

namespace platform {

namespace {

// Corners are put on a grid of 1/256 pixel and the edge tests done in doubles: every value below is
// then exact, so two triangles sharing an edge agree on which side each pixel centre lies.
struct Point {
    double x, y;
};

Point onGrid(Vec2 p) {
    return {std::round(static_cast<double>(p.x) * 256) / 256,
            std::round(static_cast<double>(p.y) * 256) / 256};
}

double cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

// A centre exactly on an edge is inside only for a top edge (level, the rest below it) or a left
// one (the usual top-left rule, for the winding used below: the inside to the right of each edge
// with y down). Of the two triangles sharing an edge, exactly one owns it.
bool ownsEdge(Point from, Point to) {
    double dx = to.x - from.x, dy = to.y - from.y;
    return (dy == 0 && dx > 0) || dy < 0;
}

struct Shade {
    float r, g, b, a;
};

void blendTriangle(const PixelFrame& f, const Vertex& v0, const Vertex& v1, const Vertex& v2) {
    if (!std::isfinite(v0.position.x + v0.position.y + v1.position.x + v1.position.y + v2.position.x +
                       v2.position.y))
        return;
    Point p0 = onGrid(v0.position), p1 = onGrid(v1.position), p2 = onGrid(v2.position);
    auto minus = [](Point a, Point b) { return Point{a.x - b.x, a.y - b.y}; };
    double area = cross(minus(p1, p0), minus(p2, p0));
    if (area == 0) return;
    const Vertex* c0 = &v0;
    const Vertex* c1 = &v1;
    const Vertex* c2 = &v2;
    if (area < 0) {
        std::swap(p1, p2);
        std::swap(c1, c2);
        area = -area;
    }
    double minX = std::min({p0.x, p1.x, p2.x}), maxX = std::max({p0.x, p1.x, p2.x});
    double minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
    // Pixels whose centres (x + 0.5) may lie inside.
    int x0 = static_cast<int>(std::max(0.0, std::ceil(minX - 0.5)));
    int x1 = static_cast<int>(std::min(f.width - 1.0, std::floor(maxX - 0.5)));
    int y0 = static_cast<int>(std::max(0.0, std::ceil(minY - 0.5)));
    int y1 = static_cast<int>(std::min(f.height - 1.0, std::floor(maxY - 0.5)));
    if (x0 > x1 || y0 > y1) return;

    // For the edge a→b, cross(b - a, p - a): positive inside, and over twice the area the weight of
    // the corner facing the edge.
    struct Edge {
        double dx, dy; // change per pixel step in x and in y
        double start;  // value at the first pixel's centre
        bool owned;
    };
    auto edge = [&](Point a, Point b) {
        Point d = minus(b, a);
        Point c{x0 + 0.5 - a.x, y0 + 0.5 - a.y};
        return Edge{-d.y, d.x, cross(d, c), ownsEdge(a, b)};
    };
    Edge e0 = edge(p1, p2), e1 = edge(p2, p0), e2 = edge(p0, p1); // e0 weighs corner 0, and so on
    auto inside = [](double e, bool owned) { return e > 0 || (e == 0 && owned); };
    float inv = static_cast<float>(1.0 / area);
    auto channels = [](const Color& c) { return Shade{c.r, c.g, c.b, c.a}; };
    Shade s0 = channels(c0->color), s1 = channels(c1->color), s2 = channels(c2->color);
    bool keepsAlpha = f.alphaShift >= 0;

    for (int y = y0; y <= y1; ++y) {
        double dy = y - y0;
        double w0 = e0.start + e0.dy * dy, w1 = e1.start + e1.dy * dy, w2 = e2.start + e2.dy * dy;
        std::uint32_t* row = f.pixels + static_cast<std::ptrdiff_t>(y) * f.pitch;
        bool entered = false;
        for (int x = x0; x <= x1; ++x, w0 += e0.dx, w1 += e1.dx, w2 += e2.dx) {
            if (!(inside(w0, e0.owned) && inside(w1, e1.owned) && inside(w2, e2.owned))) {
                if (entered) break; // a triangle's row is one run
                continue;
            }
            entered = true;
            float b0 = static_cast<float>(w0) * inv, b1 = static_cast<float>(w1) * inv,
                  b2 = static_cast<float>(w2) * inv;
            float a = std::clamp(b0 * s0.a + b1 * s1.a + b2 * s2.a, 0.0f, 1.0f);
            if (a <= 0) continue;
            auto level = [&](float v0c, float v1c, float v2c) {
                return static_cast<std::uint32_t>(
                    std::clamp(b0 * v0c + b1 * v1c + b2 * v2c, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            std::uint32_t sa = static_cast<std::uint32_t>(a * 255.0f + 0.5f), keep = 255 - sa;
            std::uint32_t sr = level(s0.r, s1.r, s2.r), sg = level(s0.g, s1.g, s2.g),
                          sb = level(s0.b, s1.b, s2.b);
            std::uint32_t& px = row[x];
            std::uint32_t d = px;
            auto mix = [&](std::uint32_t src, int shift) {
                std::uint32_t dst = (d >> shift) & 0xFF;
                return ((src * sa + dst * keep + 127) / 255) << shift;
            };
            std::uint32_t out = mix(sr, f.redShift) | mix(sg, f.greenShift) | mix(sb, f.blueShift);
            if (keepsAlpha) {
                std::uint32_t da = (d >> f.alphaShift) & 0xFF;
                out |= (sa + (da * keep + 127) / 255) << f.alphaShift;
            }
            px = out;
        }
    }
}

} // namespace

void blendTriangles(const PixelFrame& frame, const Vertex* vertices, const int* indices, int indexCount) {
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return;
    for (int i = 0; i + 2 < indexCount; i += 3)
        blendTriangle(frame, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
}

} // namespace platform
