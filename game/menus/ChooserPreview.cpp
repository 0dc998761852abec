#include "game/menus/ChooserPreview.h"

#include <algorithm>
#include <limits>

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
        .field("groundColor", &ChooserPreview::groundColor)
        .field("grassColor", &ChooserPreview::grassColor);
}

namespace {

void visit(const platform::SceneObject& o, const std::function<void(const platform::SceneObject&)>& f) {
    if (!o.activeSelf()) return; // the rider's other poses, hidden parts
    f(o);
    for (auto& child : o.children())
        visit(*child, f);
}

} // namespace

void ChooserPreview::gather() const {
    if (gathered_ == templateName) return;
    gathered_ = templateName;
    shapes_.clear();
    grounds_.clear();
    auto* library = inScene() ? engine().find<platform::TemplateLibrary>() : nullptr;
    const platform::SceneObject* root =
        library && !templateName.empty() ? library->find(templateName) : nullptr;
    if (!root) return;
    float inf = std::numeric_limits<float>::max();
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
            if (!sprite->enabled() || sprite->color.a <= 0) continue;
            Shape s;
            for (Vec2 p : sprite->outline(24)) {
                s.points.push_back(toRoot(o, p));
                grow(s.points.back());
            }
            s.color = sprite->color;
            s.order = sprite->sortingOrder;
            shapes_.push_back(std::move(s));
        }
        if (auto* curve = o.get<platform::GroundCurve>(); curve && curve->points.size() >= 2) {
            std::vector<Vec2> line;
            for (Vec2 p : curve->points) {
                line.push_back(toRoot(o, p));
                grow(line.back());
            }
            grounds_.push_back(std::move(line));
        }
    });
    std::stable_sort(shapes_.begin(), shapes_.end(),
                     [](const Shape& a, const Shape& b) { return a.order < b.order; });
}

void ChooserPreview::drawUi(platform::Canvas& canvas, platform::Rect r, float pixelScale) const {
    gather();
    if ((shapes_.empty() && grounds_.empty()) || max_.x <= min_.x) return;
    float m = margin * pixelScale;
    platform::Rect inner{r.x + m, r.y + m, r.w - 2 * m, r.h - 2 * m};
    if (inner.w <= 0 || inner.h <= 0) return;
    Vec2 size{max_.x - min_.x, std::max(max_.y - min_.y, 1e-3f)};
    float scale = std::min(inner.w / size.x, inner.h / size.y);
    // Centred across; a level stands on the bottom of the picture, a vehicle in its middle.
    float left = inner.x + (inner.w - size.x * scale) / 2;
    float bottom = grounds_.empty() ? inner.y + (inner.h + size.y * scale) / 2 : inner.y + inner.h;
    auto screen = [&](Vec2 p) {
        return Vec2{left + (p.x - min_.x) * scale, bottom - (p.y - min_.y) * scale};
    };

    for (auto& line : grounds_) {
        // Each stretch of the curve down to the picture's bottom: convex pieces, so any curve fills.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            Vec2 a = screen(line[i]), b = screen(line[i + 1]);
            float base = r.y + r.h - m / 2;
            canvas.fillPolygon({a, b, {b.x, base}, {a.x, base}}, groundColor);
        }
        std::vector<Vec2> top;
        for (Vec2 p : line)
            top.push_back(screen(p));
        canvas.strokePolyline(top, std::max(2.0f, 3 * pixelScale), grassColor);
    }
    for (auto& s : shapes_) {
        std::vector<Vec2> pts;
        for (Vec2 p : s.points)
            pts.push_back(screen(p));
        canvas.fillPolygon(pts, s.color);
    }
}

} // namespace ragride
