#include "platform/physics/IgnoreCollisions.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void IgnoreCollisions::onSetUp() {
    pairs_ = 0;
    auto* world = engine().find<PhysicsWorld>();
    if (!world) return;
    std::vector<std::vector<Collider*>> colliders;
    for (auto& group : groups) {
        auto& found = colliders.emplace_back();
        for (auto& member : group) {
            if (!member) continue;
            auto under = member->componentsInChildren<Collider>(true);
            found.insert(found.end(), under.begin(), under.end());
        }
    }
    for (std::size_t g = 0; g < colliders.size(); ++g) {
        for (std::size_t h = g + 1; h < colliders.size(); ++h) {
            for (Collider* a : colliders[g]) {
                for (Collider* b : colliders[h]) {
                    if (a == b) continue; // an object listed in two groups
                    world->ignoreCollision(*a, *b);
                    ++pairs_;
                }
            }
        }
    }
}

} // namespace platform
