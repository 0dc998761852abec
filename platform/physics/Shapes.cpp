// The shapes of the collider types, in the collider object's scaled local frame.
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform {

namespace {
// Keeps the sign, so a negative scale mirrors the point.
Vec2 scaled(Vec2 p, Vec2 s) {
    return {p.x * s.x, p.y * s.y};
}
} // namespace

void BoxCollider::buildShape(physics_internal::ShapeSink& sink) const {
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(size.x > 0) || !(size.y > 0)) {
        sink.reject("a box needs a positive size");
        return;
    }
    // The offset is added before scaling and so scales too. Size (2, 1), offset (1, 0) and scale
    // (2, 3) give x from 0 to 4 and y from -1.5 to 1.5. Mirroring one axis reverses the winding of
    // the corners.
    Vec2 s = sink.scale(), h = size * 0.5f;
    // On the stack: a spawned vehicle builds dozens of boxes.
    const Vec2 corners[] = {scaled(offset + Vec2{-h.x, -h.y}, s), scaled(offset + Vec2{h.x, -h.y}, s),
                            scaled(offset + Vec2{h.x, h.y}, s), scaled(offset + Vec2{-h.x, h.y}, s)};
    sink.convex(corners);
}

void CircleCollider::buildShape(physics_internal::ShapeSink& sink) const {
    Vec2 s = sink.scale();
    // A circle cannot become an ellipse, so the larger factor wins: radius 1 at scale (2, -3)
    // becomes 3.
    sink.circle(scaled(offset, s), radius * std::max(std::abs(s.x), std::abs(s.y)));
}

void CapsuleCollider::buildShape(physics_internal::ShapeSink& sink) const {
    if (!(size.x > 0) || !(size.y > 0)) {
        sink.reject("a capsule needs a positive size");
        return;
    }
    Vec2 s = sink.scale();
    Vec2 c = scaled(offset, s);
    bool vertical = direction == CapsuleDirection::Vertical;
    // Across and along the capsule's axis, in world units.
    float across = vertical ? size.x * std::abs(s.x) : size.y * std::abs(s.y);
    float along = vertical ? size.y * std::abs(s.y) : size.x * std::abs(s.x);
    float r = across * 0.5f;
    // Half the straight part between the end circles' centres. An upright 1 by 3 capsule at scale
    // 1 has r = 0.5 and half = 1, and 2 * 1 + 2 * 0.5 gives back 3.
    float half = along * 0.5f - r;
    // With no straight part left, the middle box would be degenerate, so one circle as wide as the
    // capsule stands in for it.
    if (half <= 1e-4f) {
        sink.circle(c, r);
        return;
    }
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    // These corners run counter-clockwise for a vertical capsule and clockwise for a horizontal
    // one.
    const Vec2 middle[] = {c - axis * half - side * r, c - axis * half + side * r, c + axis * half + side * r,
                           c + axis * half - side * r};
    sink.convex(middle);
    // Each end circle overlaps the box by half its area; half density keeps the total mass right.
    sink.circle(c + axis * half, r, 0.5f);
    sink.circle(c - axis * half, r, 0.5f);
}

void PolygonCollider::setPathCount(int count) {
    paths.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    refresh();
}

// An index out of range gives an empty span. The span views the stored points, so changing the
// paths can invalidate it.
std::span<const Vec2> PolygonCollider::path(int index) const {
    if (index < 0 || index >= pathCount()) return {};
    return paths[static_cast<std::size_t>(index)];
}

void PolygonCollider::setPath(int index, std::span<const Vec2> points) {
    if (index < 0) return;
    // Setting index 3 when one path exists grows the list to four, with 1 and 2 left empty.
    if (index >= pathCount()) paths.resize(static_cast<std::size_t>(index) + 1);
    // The points must not be a view of this same path, which is overwritten while they are read.
    paths[static_cast<std::size_t>(index)].assign(points.begin(), points.end());
    refresh();
}

void PolygonCollider::setPaths(std::vector<std::vector<Vec2>> all) {
    paths.clear();
    for (auto& points : all)
        paths.emplace_back(points.begin(), points.end());
    refresh();
}

// Points go in unscaled with the offset beside them, unlike the box's corners. endPaths comes last
// because telling holes from outlines takes the whole set.
void PolygonCollider::buildShape(physics_internal::ShapeSink& sink) const {
    for (const auto& points : paths)
        sink.path(points, offset);
    sink.endPaths();
}

} // namespace platform
