#include "platform/render/Sprite.h"

#include <cmath>

#include "platform/render/Shapes.h"

namespace platform {

std::vector<Vec2> Sprite::outline(int segments) const {
    std::vector<Vec2> out;
    switch (shape) {
    case SpriteShape::Box:
        out = boxOutline(size, cornerRadius, std::max(2, segments / 4));
        break;
    case SpriteShape::Circle:
        out = ellipseOutline({size.x / 2, size.x / 2}, segments);
        break;
    case SpriteShape::Capsule:
        out = capsuleOutline(size, std::max(3, segments / 2));
        break;
    case SpriteShape::Polygon:
        out = points;
        break;
    }
    for (auto& p : out)
        p += offset;
    return out;
}

float Sprite::roughRadius() const {
    if (shape != SpriteShape::Polygon) return std::max(std::abs(size.x), std::abs(size.y)) / 2;
    float r = 0;
    for (Vec2 p : points)
        r = std::max(r, p.length());
    return r;
}

} // namespace platform
