// A line through points, as ropes and chains are drawn: `width` world units wide with round joins,
// the points in the object's local space or, with `useWorldSpace`, in the world.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform {

class LineRenderer : public Behaviour<LineRenderer> {
public:
    static constexpr const char* kTypeName = "LineRenderer";
    static void describe(Describe<LineRenderer>& d) {
        d.field("points", &LineRenderer::points)
            .field("width", &LineRenderer::width)
            .field("color", &LineRenderer::color)
            .field("useWorldSpace", &LineRenderer::useWorldSpace)
            .field("loop", &LineRenderer::loop)
            .field("sortingOrder", &LineRenderer::sortingOrder);
    }

    std::vector<Vec2> points;
    float width = 0.1f;
    Color color{0.13f, 0.14f, 0.16f, 1};
    bool useWorldSpace = false;
    bool loop = false; // joins the last point back to the first
    int sortingOrder = 0;
};

} // namespace platform
