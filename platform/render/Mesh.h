// Mesh data as the terrain makes it (MeshData): vertices in the object's local space, triangles as
// index triples into them and optional colours per vertex. Plain public data, so that game code (the
// ground's collider tracer) can read it. A MeshRenderer on the same object draws it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Mesh : public Behaviour<Mesh> {
public:
    static constexpr const char* kTypeName = "Mesh";
    static void describe(Describe<Mesh>& d) {
        d.field("vertices", &Mesh::vertices)
            .field("triangles", &Mesh::triangles)
            .field("colors", &Mesh::colors);
    }

    std::vector<Vec3> vertices; // z is ignored in drawing
    std::vector<int> triangles;
    std::vector<Color> colors; // one per vertex, or empty for the renderer's colour alone

    // "" when every triangle is whole and points at a vertex; otherwise what is wrong.
    std::string check() const;
};

} // namespace platform
