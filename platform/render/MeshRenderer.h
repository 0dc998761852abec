// Draws the Mesh on its object in `color` (multiplied with the vertex colours). A background layer
// can repeat the mesh sideways (`repeat`): it is then tiled across the view every mesh-width, and
// `textureOffset` (in mesh widths and heights) scrolls the pattern, as a layer scrolling its
// picture would.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void describe(Describe<MeshRenderer>& d) {
        d.field("color", &MeshRenderer::color)
            .field("sortingOrder", &MeshRenderer::sortingOrder)
            .field("repeat", &MeshRenderer::repeat)
            .field("textureOffset", &MeshRenderer::textureOffset);
    }

    Color color;
    int sortingOrder = 0;
    bool repeat = false;
    Vec2 textureOffset;
};

} // namespace platform
