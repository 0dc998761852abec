// A shape drawn at its object: a box (with optional round corners), a circle (an ellipse under
// uneven scale), a capsule or a polygon, in one colour. Sprites are drawn by `sortingOrder`, then
// in hierarchy order; `spriteName` is what the game compares ("Head").
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

enum class SpriteShape { Box, Circle, Capsule, Polygon };

template <>
struct EnumNames<SpriteShape> {
    static constexpr std::pair<const char*, SpriteShape> values[] = {{"box", SpriteShape::Box},
                                                                     {"circle", SpriteShape::Circle},
                                                                     {"capsule", SpriteShape::Capsule},
                                                                     {"polygon", SpriteShape::Polygon}};
};

class Sprite : public Behaviour<Sprite> {
public:
    static constexpr const char* kTypeName = "Sprite";
    static void describe(Describe<Sprite>& d) {
        d.field("shape", &Sprite::shape)
            .field("size", &Sprite::size)
            .field("points", &Sprite::points)
            .field("offset", &Sprite::offset)
            .field("cornerRadius", &Sprite::cornerRadius)
            .field("color", &Sprite::color)
            .field("sortingOrder", &Sprite::sortingOrder)
            .field("spriteName", &Sprite::spriteName);
    }

    SpriteShape shape = SpriteShape::Box;
    Vec2 size{1, 1};             // world units before the object's scale; a circle's diameter is size.x
    RecycledVector<Vec2> points; // the polygon, in the object's local space
    Vec2 offset;                 // of the shape's centre from the object, in local space
    float cornerRadius = 0;      // boxes only
    Color color;
    int sortingOrder = 0;
    RecycledString spriteName;

    // The outline in the object's local space; `segments` is the count for a full round turn.
    std::vector<Vec2> outline(int segments) const;
    void outline(int segments, std::vector<Vec2>& out) const; // into `out`, keeping its storage
    // Half the largest extent in local units, to choose the number of segments.
    float roughRadius() const;
};

} // namespace platform
