// A capsule: a rectangle with round ends, `size` wide and long (before the object's scale), its round
// ends at the top and bottom (Vertical) or left and right (Horizontal). A capsule no longer than it is
// wide is a circle.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void describe(Describe<CapsuleCollider>& d) {
        describeCommon(d);
        d.field("size", &CapsuleCollider::size).field("direction", &CapsuleCollider::direction);
    }

    Vec2 size{0.5f, 1};
    CapsuleDirection direction = CapsuleDirection::Vertical;

    void setSize(Vec2 s) {
        size = s;
        refresh();
    }
    void setDirection(CapsuleDirection d) {
        direction = d;
        refresh();
    }

    void buildShape(physics_internal::ShapeSink& sink) const override;
};

} // namespace platform
