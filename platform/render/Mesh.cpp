/*
 * Looks for the first fault in mesh data and returns it as text, testing the index count, then
 * each index, then the number of colours.
 */
#include "platform/render/Mesh.h"

namespace platform {

std::string Mesh::check() const {
    if (triangles.size() % 3 != 0)
        return std::to_string(triangles.size()) + " triangle indices is not a whole number of triangles";
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        int t = triangles[i];
        if (t < 0 || static_cast<std::size_t>(t) >= vertices.size())
            return "triangle index " + std::to_string(i) + " is " + std::to_string(t) + " but there are " +
                   std::to_string(vertices.size()) + " vertices";
    }
    // No colours at all is allowed, as drawing then uses the renderer's colour alone.
    if (!colors.empty() && colors.size() != vertices.size())
        return std::to_string(colors.size()) + " colours for " + std::to_string(vertices.size()) +
               " vertices";
    return "";
}

} // namespace platform
