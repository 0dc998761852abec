// A background silhouette (a range of hills, a skyline) from a few points written in the level:
// the points of one tile, smoothed as a loop and filled down to `bottom`, become the Mesh on this
// object at creation. A MeshRenderer on the object draws it; with `repeat` on it the tile repeats
// sideways across the whole view, so a background layer never runs out.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform {

class HillCurve : public Behaviour<HillCurve> {
public:
    static constexpr const char* kTypeName = "HillCurve";
    static void describe(Describe<HillCurve>& d);

    std::vector<Vec2> points; // one tile, left to right, from points[0].x to points[0].x + width
    float width = 40;
    int smoothing = 4;
    float bottom = -30;

    // Fills (or makes) the Mesh on this object from the fields; adds a MeshRenderer if there is none.
    void rebuild();
    void onCreate() override { rebuild(); }
};

} // namespace platform
