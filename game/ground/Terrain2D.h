// Gives the drawn ground of a level its physics: at set-up the second mesh under the terrain object
// (the ground body) gets a collider traced from its outline, the tag "Concrete" and the ground layer.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Mesh.h"

namespace ragride {

class Terrain2D : public platform::Behaviour<Terrain2D> {
public:
    static constexpr const char* kTypeName = "Terrain2D";
    static void describe(platform::Describe<Terrain2D>& d);

    platform::PhysicsMaterial _mat;                     // the traced collider's material
    std::vector<platform::Ref<platform::Mesh>> _filter; // the meshes found at set-up on the object and below

    void onSetUp() override;
};

} // namespace ragride
