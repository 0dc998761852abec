/*
 * Draws a template's picture in three steps, the first two cached. gather flattens the template
 * into shapes and ground lines in the root's space, cut trims them to the stretch shown and
 * measures its height, and drawUi scales the result into the element on each call. The order
 * matters, as cut relies on the bounds and the name gather leaves behind. The caches are mutable
 * because drawing is const. Having any ground line is what makes a template count as a level
 * rather than a vehicle.
 */
#include "game/menus/ChooserPreview.h"

#include <algorithm>
#include <limits>

#include "game/ui/NewParallax.h"
#include "game/ui/Paralax.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/render/Sprite.h"
#include "platform/terrain/GroundCurve.h"

namespace ragride {

using platform::Vec2;

void ChooserPreview::describe(platform::Describe<ChooserPreview>& d) {
    d.field("templateName", &ChooserPreview::templateName)
        .field("margin", &ChooserPreview::margin)
        .field("stretch", &ChooserPreview::stretch);
}

namespace {

// Returning before the children are visited drops the whole branch under a hidden or parallax
// object. Parents come before their children, an order the later stable sort keeps among equal
// sorting orders.
void visit(const platform::SceneObject& o, const std::function<void(const platform::SceneObject&)>& f) {
    if (!o.activeSelf()) return; // the rider's other poses, hidden parts
    // Parallax layers are placed from the camera, not on the level's ground.
    if (o.get<NewParallax>() || o.get<Paralax>()) return;
    f(o);
    for (auto& child : o.children())
        visit(*child, f);
}

// The part of a polygon between two upright lines (the other side of each is cut off).
std::vector<Vec2> clipAcross(const std::vector<Vec2>& polygon, float from, float to) {
    std::vector<Vec2> out = polygon;
    // Cuts against one upright line: walks the edges, keeps the corners on the wanted side and
    // adds a point where an edge crosses. Corners exactly on the line count as inside.
    auto cut = [&](float x, bool keepRight) {
        std::vector<Vec2> in;
        in.swap(out);
        auto inside = [&](Vec2 p) { return keepRight ? p.x >= x : p.x <= x; };
        for (std::size_t i = 0; i < in.size(); ++i) {
            Vec2 a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) {
                // The two ends lie on different sides, so b.x - a.x is not zero. An edge from (0,
                // 0) to (4, 8) cut at x = 1 gives t = 0.25 and the point (1, 2).
                float t = (x - a.x) / (b.x - a.x);
                out.push_back({x, a.y + (b.y - a.y) * t});
            }
        }
    };
    cut(from, true);
    if (!out.empty()) cut(to, false);
    return out;
}

} // namespace

void ChooserPreview::gather() const {
    if (gathered_ == templateName) return;
    // The name is recorded before the lookup, so an unknown template is not searched for on every
    // draw; its empty lists make drawUi stop early. The name is the whole key: a template altered
    // under the same name is not gathered again.
    gathered_ = templateName;
    shapes_.clear();
    grounds_.clear();
    auto* library = inScene() ? engine().find<platform::TemplateLibrary>() : nullptr;
    const platform::SceneObject* root =
        library && !templateName.empty() ? library->find(templateName) : nullptr;
    if (!root) return;
    float inf = std::numeric_limits<float>::max();
    // The bounds start inside out, so the first point sets both corners. If no point is added they
    // stay that way, and drawUi's width test ends the drawing.
    min_ = {inf, inf};
    max_ = {-inf, -inf};
    auto grow = [&](Vec2 p) {
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
    };
    auto toRoot = [&](const platform::SceneObject& o, Vec2 local) {
        return root->inverseTransformPoint(o.transformPoint(local));
    };
    visit(*root, [&](const platform::SceneObject& o) {
        for (auto* sprite : o.getAll<platform::Sprite>()) {
            // Skipped sprites must not count at all: they would widen the bounds and draw
            // busiestStretch towards something that cannot be seen.
            if (!sprite->enabled() || sprite->color.a <= 0) continue;
            Shape s;
            float left = inf, right = -inf;
            for (Vec2 p : sprite->outline(24)) {
                s.points.push_back(toRoot(o, p));
                grow(s.points.back());
                left = std::min(left, s.points.back().x);
                right = std::max(right, s.points.back().x);
            }
            s.color = sprite->color;
            s.order = sprite->sortingOrder;
            s.middle = (left + right) / 2;
            shapes_.push_back(std::move(s));
        }
        if (auto* curve = o.get<platform::GroundCurve>(); curve && curve->points.size() >= 2) {
            Ground g{{}, curve->bodyColor, curve->grassColor};
            for (Vec2 p : curve->points) {
                g.line.push_back(toRoot(o, p));
                grow(g.line.back());
            }
            grounds_.push_back(std::move(g));
        }
    });
    std::stable_sort(shapes_.begin(), shapes_.end(),
                     [](const Shape& a, const Shape& b) { return a.order < b.order; });
}

// Slides a window over the sorted middles, starting at each in turn, and keeps the fullest; on a
// tie the leftmost wins. Middles 0, 50, 60, 70 and 200 with width 80 give a best window of four,
// centred on (0 + 70) / 2 = 35, so the stretch is -5 to 75 if the bounds allow it.
std::pair<float, float> ChooserPreview::busiestStretch() const {
    // A level narrower than stretch is shown whole.
    float width = std::min(stretch, max_.x - min_.x);
    std::vector<float> middles;
    for (auto& s : shapes_)
        middles.push_back(s.middle);
    std::sort(middles.begin(), middles.end());
    std::size_t best = 0, bestCount = 0;
    for (std::size_t first = 0, last = 0; first < middles.size(); ++first) {
        // last only moves forward, so after the sort the search takes a single pass.
        last = std::max(last, first);
        while (last < middles.size() && middles[last] <= middles[first] + width)
            ++last;
        if (last - first > bestCount) {
            best = first;
            bestCount = last - first;
        }
    }
    float from = min_.x;
    if (bestCount > 0) {
        // The crowd in the middle of the picture.
        float centre = (middles[best] + middles[best + bestCount - 1]) / 2;
        from = std::clamp(centre - width / 2, min_.x, max_.x - width);
    }
    return {from, from + width};
}

// The stretch shown, cut out once and kept until the template or the stretch changes, so that a
// preview drawn every frame (the creation button's figure) costs no more than its drawing.
void ChooserPreview::cut() const {
    // Compares with gathered_, not templateName, so gather must have run first.
    if (cutFor_ == gathered_ && cutStretch_ == stretch) return;
    cutFor_ = gathered_;
    cutStretch_ = stretch;
    cutGrounds_.clear();
    cutShapes_.clear();
    bool level = !grounds_.empty();
    const std::pair<float, float> range = level ? busiestStretch() : std::pair{min_.x, max_.x};
    from_ = range.first;
    to_ = range.second;
    const float from = from_, to = to_;
    low_ = std::numeric_limits<float>::max();
    high_ = -low_;
    auto keep = [&](const std::vector<Vec2>& points) {
        for (Vec2 p : points) {
            low_ = std::min(low_, p.y);
            high_ = std::max(high_, p.y);
        }
    };
    for (auto& g : grounds_) {
        // The ground line within the stretch: each piece down to far below, cut at its ends.
        Ground cut{{}, g.body, g.grass};
        for (std::size_t i = 0; i + 1 < g.line.size(); ++i) {
            Vec2 a = g.line[i], b = g.line[i + 1];
            // Pieces outside the stretch are dropped, and so are those that do not run to the
            // right, which keeps the division in at away from zero.
            if (b.x < from || a.x > to || b.x <= a.x) continue;
            auto at = [&](float x) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
            // With the stretch from 0 to 5, a piece from (-10, 0) to (10, 4) first starts at (0,
            // 2) and then ends at (5, 3). The second cut uses the moved start, which lies on the
            // same line.
            if (a.x < from) a = at(from);
            if (b.x > to) b = at(to);
            // Joined pieces share an end point; it is added once.
            if (cut.line.empty() || cut.line.back().x < a.x) cut.line.push_back(a);
            cut.line.push_back(b);
        }
        keep(cut.line);
        if (cut.line.size() >= 2) cutGrounds_.push_back(std::move(cut));
    }
    for (auto& s : shapes_) {
        Shape cut = s;
        cut.points = clipAcross(s.points, from, to);
        // Fewer than three points enclose no area. Only what survives the cut reaches keep, so the
        // height is that of the stretch shown, not of the whole template.
        if (cut.points.size() < 3) continue;
        keep(cut.points);
        cutShapes_.push_back(std::move(cut));
    }
}

void ChooserPreview::drawUi(platform::Canvas& canvas, platform::Rect r, float pixelScale) const {
    gather();
    if ((shapes_.empty() && grounds_.empty()) || max_.x <= min_.x) return;
    float m = margin * pixelScale;
    platform::Rect inner{r.x + m, r.y + m, r.w - 2 * m, r.h - 2 * m};
    if (inner.w <= 0 || inner.h <= 0) return;
    cut();
    if (high_ < low_) return;

    bool level = !grounds_.empty();
    const float from = from_, low = low_;
    // The least height keeps the division below from failing on perfectly flat ground.
    Vec2 size{to_ - from, std::max(high_ - low, 1e-3f)};
    // The smaller ratio fits both ways: 80 by 20 units in 400 by 300 pixels gives min(5, 15) = 5,
    // a picture 400 by 100.
    float scale = std::min(inner.w / size.x, inner.h / size.y);
    // Centred across; a level stands on the bottom of the picture, a vehicle in its middle.
    float left = inner.x + (inner.w - size.x * scale) / 2;
    float bottom = level ? inner.y + inner.h : inner.y + (inner.h + size.y * scale) / 2;
    // World y points up and screen y down, hence the subtraction from bottom.
    auto screen = [&](Vec2 p) { return Vec2{left + (p.x - from) * scale, bottom - (p.y - low) * scale}; };

    // The fill reaches halfway into the lower margin, so even the lowest point of the ground line
    // has some body beneath it: 5 pixels for a margin of 10.
    float base = r.y + r.h - m / 2;
    std::vector<Vec2>& pts = points_;
    for (auto& g : cutGrounds_) {
        // Each stretch of the curve down to the picture's bottom: convex pieces, so any curve fills.
        for (std::size_t i = 0; i + 1 < g.line.size(); ++i) {
            Vec2 a = screen(g.line[i]), b = screen(g.line[i + 1]);
            pts.assign({a, b, {b.x, base}, {a.x, base}});
            canvas.fillPolygon(pts, g.body);
        }
        pts.clear();
        for (Vec2 p : g.line)
            pts.push_back(screen(p));
        canvas.strokePolyline(pts, std::max(2.0f, 3 * pixelScale), g.grass);
    }
    // Shapes go over the ground, in the sorting order gather set and cut preserved.
    for (auto& s : cutShapes_) {
        pts.clear();
        for (Vec2 p : s.points)
            pts.push_back(screen(p));
        canvas.fillPolygon(pts, s.color);
    }
}

} // namespace ragride
