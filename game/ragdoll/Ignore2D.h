// Switches off collisions among colliders picked by hand in the scene, for any composite object (a
// vehicle and its rider, a machine and its parts), once at set-up. Boxes never ignore other boxes and
// polygons never ignore other polygons; which circle pairs are ignored depends on the number of boxes
// (see IgnoreBody), so the shapes are chosen with that in mind.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"

namespace ragride {

class Ignore2D : public platform::Behaviour<Ignore2D> {
public:
    static constexpr const char* kTypeName = "Ignore2D";
    static void describe(platform::Describe<Ignore2D>& d) {
        d.field("_box", &Ignore2D::_box)
            .field("_circle", &Ignore2D::_circle)
            .field("_poly", &Ignore2D::_poly);
    }

    // Box colliders that never collide with each other or the rest listed.
    std::vector<platform::Ref<platform::BoxCollider>> _box;
    std::vector<platform::Ref<platform::CircleCollider>> _circle; // circle colliders of the same set
    std::vector<platform::Ref<platform::PolygonCollider>> _poly;  // polygon colliders of the same set

    void onSetUp() override { IgnoreBody(); }

private:
    void IgnoreBody();
};

} // namespace ragride
