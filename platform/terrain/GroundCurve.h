// The drawn ground of a level: a surface curve edited in the level file, turned at creation into
// three child objects with meshes, in this order: the surface stripe, the ground body and the grass.
// The ground body is the second mesh under the terrain object, the one a collider is traced from;
// every mesh is one outline that starts at vertex 0. Its surface is what "onGround" placements in a
// data file stand on.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Surface.h"
#include "platform/terrain/GroundMesh.h"

namespace platform {

class GroundCurve : public Behaviour<GroundCurve>, public Surface {
public:
    static constexpr const char* kTypeName = "GroundCurve";
    static void describe(Describe<GroundCurve>& d);

    std::vector<Vec2> points; // the surface from left to right, in this object's coordinates
    int smoothing = 4;
    float bottom = -20;
    float stripeDepth = 0.6f;
    float grassHeight = 0.35f;
    Color bodyColor = Color::rgb(0x7A5230);
    Color stripeColor = Color::rgb(0x5C3B1E);
    Color grassColor = Color::rgb(0x5DBB3A);
    Color grassTopColor = Color::rgb(0x86D65A);
    int sortingOrder = 0; // of the body; the stripe draws just above it, the grass above both

    // Names of the child objects, in their order under the terrain object.
    static constexpr const char* kStripe = "Stripe";
    static constexpr const char* kBody = "Body";
    static constexpr const char* kGrass = "Grass";

    // Makes (or refills) the three mesh children from the fields.
    void rebuild();

    void onCreate() override { rebuild(); }

    GroundShape shape() const;

    // The smoothed surface, the line the ground's collider follows.
    std::optional<float> surfaceAt(float worldX) const override;
    std::pair<float, float> surfaceSpan() const override;

private:
    std::vector<Vec2> worldSurface() const;
};

} // namespace platform
