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
    // Every group's colliders one after the other, group g from starts[g]; kept from one set-up
    // to the next, since a spawned vehicle sets up one of these.
    thread_local std::vector<Collider*> colliders;
    thread_local std::vector<std::size_t> starts;
    colliders.clear();
    starts.clear();
    for (auto& group : groups) {
        starts.push_back(colliders.size());
        for (auto& member : group) {
            if (member)
                member->forEachInChildren<Collider>([&](Collider* c) { colliders.push_back(c); }, true);
        }
    }
    starts.push_back(colliders.size());
    for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
        for (std::size_t h = g + 1; h + 1 < starts.size(); ++h) {
            for (std::size_t i = starts[g]; i < starts[g + 1]; ++i) {
                for (std::size_t j = starts[h]; j < starts[h + 1]; ++j) {
                    Collider* a = colliders[i];
                    Collider* b = colliders[j];
                    if (a == b) continue; // an object listed in two groups
                    world->ignoreCollision(*a, *b);
                    ++pairs_;
                }
            }
        }
    }
}

} // namespace platform
