// A rectangle of `size` (before the object's scale) centred on `offset`.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void describe(Describe<BoxCollider>& d) {
        describeCommon(d);
        d.field("size", &BoxCollider::size);
    }

    Vec2 size{1, 1};

    void setSize(Vec2 s) {
        size = s;
        refresh();
    }

    void buildShape(physics_internal::ShapeSink& sink) const override;
};

} // namespace platform
