// Solid fills as runs of whole pixel rows: the pixels whose centres lie inside closed outlines (by
// the even-odd rule), as rectangles. SDL's software renderer fills a rectangle at memory speed but
// tests every pixel of a triangle's bounding box, so solid shapes reach it this way. Rows that repeat
// the row above are merged into one taller rectangle.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct Rect;

class SpanFiller {
public:
    void clear() { edges_.clear(); }
    void addEdge(Vec2 a, Vec2 b);
    // A closed outline through the points.
    void addLoop(const Vec2* points, std::size_t count);

    // The filled runs within a width × height frame, replacing `out`'s content (its storage is kept).
    void runs(int width, int height, std::vector<Rect>& out);

private:
    static constexpr std::size_t kRunsARow = 64;
    struct Edge {
        float x0, y0, x1, y1; // y0 < y1
    };
    struct Crossing {
        int row;
        float x;
        bool operator<(const Crossing& o) const { return row != o.row ? row < o.row : x < o.x; }
    };
    std::vector<Edge> edges_;
    std::vector<Crossing> crossings_;
    std::vector<std::pair<float, float>> row_; // the runs of the row at hand
    std::vector<std::size_t> open_;            // the rectangles of the row above, still growing
};

} // namespace platform
