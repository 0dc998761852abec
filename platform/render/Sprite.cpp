/*
 * Builds a sprite's outline in local space with the shape's own builder, then shifts the points by
 * the offset.
 */
#include "platform/render/Sprite.h"

#include <cmath>

#include "platform/render/Shapes.h"

namespace platform {

std::vector<Vec2> Sprite::outline(int segments) const {
    std::vector<Vec2> out;
    outline(segments, out);
    return out;
}

void Sprite::outline(int segments, std::vector<Vec2>& out) const {
    switch (shape) {
    case SpriteShape::Box:
        // A quarter of the full turn's count, so 32 gives 8, with at least 2.
        boxOutline(size, cornerRadius, std::max(2, segments / 4), out);
        break;
    case SpriteShape::Circle:
        ellipseOutline({size.x / 2, size.x / 2}, segments, out);
        break;
    case SpriteShape::Capsule:
        capsuleOutline(size, std::max(3, segments / 2), out);
        break;
    case SpriteShape::Polygon:
        out.assign(points.begin(), points.end());
        break;
    }
    for (auto& p : out)
        p += offset;
}

float Sprite::roughRadius() const {
    // The offset is left out: it moves the shape without changing its size.
    if (shape != SpriteShape::Polygon) return std::max(std::abs(size.x), std::abs(size.y)) / 2;
    float r = 0;
    for (Vec2 p : points)
        r = std::max(r, p.length());
    return r;
}

} // namespace platform
