// Traces the outline of the mesh on its object into a static polygon collider, once at set-up, and
// gives it the level's ground material. Added by Terrain2D to the ground body's object.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class ColliderCreator : public platform::Behaviour<ColliderCreator> {
public:
    static constexpr const char* kTypeName = "ColliderCreator";
    static void describe(platform::Describe<ColliderCreator>&) {}

    void onSetUp() override;
};

} // namespace ragride
