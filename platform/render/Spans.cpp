#include "platform/render/Spans.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Canvas.h"

namespace platform {

void SpanFiller::addEdge(Vec2 a, Vec2 b) {
    if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
        !std::isfinite(b.y))
        return;
    if (a.y > b.y) std::swap(a, b);
    edges_.push_back({a.x, a.y, b.x, b.y});
}

void SpanFiller::addLoop(const Vec2* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        addEdge(points[i], points[(i + 1) % count]);
}

void SpanFiller::runs(int width, int height, std::vector<Rect>& out) {
    out.clear();
    crossings_.clear();
    // Room, taken once for a frame's height, for shapes that cross every row several times: the
    // lists are kept, so they need not grow a step at a time as larger shapes come along in play.
    auto rows = static_cast<std::size_t>(std::max(height, 0));
    crossings_.reserve(8 * rows);
    out.reserve(4 * rows);
    row_.reserve(kRunsARow);
    open_.reserve(kRunsARow);
    // Where each edge crosses the centre line of each pixel row it spans (half-open in y, so a
    // vertex shared by two edges counts once).
    for (const Edge& e : edges_) {
        int first = std::max(0, static_cast<int>(std::ceil(e.y0 - 0.5f)));
        int last = std::min(height - 1, static_cast<int>(std::ceil(e.y1 - 0.5f)) - 1);
        float slope = (e.x1 - e.x0) / (e.y1 - e.y0);
        for (int row = first; row <= last; ++row) {
            float y = static_cast<float>(row) + 0.5f;
            crossings_.push_back({row, e.x0 + (y - e.y0) * slope});
        }
    }
    std::sort(crossings_.begin(), crossings_.end());

    open_.clear();
    int openRow = -2;
    for (std::size_t i = 0; i < crossings_.size();) {
        int row = crossings_[i].row;
        std::size_t end = i;
        while (end < crossings_.size() && crossings_[end].row == row)
            ++end;
        // This row's runs: the pixels whose centres lie between each pair of crossings.
        row_.clear();
        for (std::size_t k = i; k + 1 < end; k += 2) {
            float left = std::clamp(std::ceil(crossings_[k].x - 0.5f), 0.0f, static_cast<float>(width));
            float right = std::clamp(std::ceil(crossings_[k + 1].x - 0.5f), 0.0f, static_cast<float>(width));
            if (right > left) row_.push_back({left, right});
        }
        i = end;
        // A row that repeats the row above exactly makes its rectangles one pixel taller.
        bool repeats = row == openRow + 1 && row_.size() == open_.size();
        for (std::size_t k = 0; repeats && k < row_.size(); ++k) {
            const Rect& r = out[open_[k]];
            repeats = r.x == row_[k].first && r.w == row_[k].second - row_[k].first;
        }
        if (repeats) {
            for (std::size_t at : open_)
                out[at].h += 1;
        } else {
            open_.clear();
            for (auto [left, right] : row_) {
                open_.push_back(out.size());
                out.push_back({left, static_cast<float>(row), right - left, 1});
            }
        }
        openRow = row;
    }
}

} // namespace platform
