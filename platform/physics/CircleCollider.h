// A circle of `radius` (scaled by the larger of the object's two scales) centred on `offset`.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CircleCollider : public Behaviour<CircleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CircleCollider";
    static void describe(Describe<CircleCollider>& d) {
        describeCommon(d);
        d.field("radius", &CircleCollider::radius);
    }

    float radius = 0.5f;

    void setRadius(float r) {
        radius = r;
        refresh();
    }

    void buildShape(physics_internal::ShapeSink& sink) const override;
};

} // namespace platform
