#include "game/ragdoll/RagdollAssembly.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace ragride {

namespace {
thread_local std::vector<platform::Collider*> keptColliders;
thread_local std::vector<platform::HingeJoint*> keptHinges;
} // namespace

void correctFeet(platform::SceneObject& root, const FootCorrection& column,
                 platform::RecycledVector<platform::Ref<platform::HingeJoint>>& hinges) {
    // Listed in one walk into a list kept from one figure to the next, then taken over at their
    // number (a figure made while this one is handled takes the kept list empty).
    std::vector<platform::HingeJoint*> found = std::move(keptHinges);
    found.clear();
    root.forEachInChildren<platform::HingeJoint>(
        [&](platform::HingeJoint* hinge) { found.push_back(hinge); });
    hinges.clear();
    hinges.assign(found.begin(), found.end());
    for (platform::HingeJoint* hinge : found) {
        const std::string& bone = hinge->object().name;
        if (bone == "foot_l" || bone == "foot_r" || bone == "foot_low2") {
            hinge->setLimits(hinge->lowerAngle + column.footOffset, hinge->upperAngle + column.footOffset);
        } else if (bone == "foot_low") {
            hinge->setLimits(column.lowLower, column.lowUpper);
        }
    }
    keptHinges = std::move(found);
}

int ignoreSelfCollision(platform::SceneObject& root) {
    platform::Scene* scene = root.scene();
    platform::PhysicsWorld* world = scene ? scene->engine().find<platform::PhysicsWorld>() : nullptr;
    if (!world) return 0;
    // Each collider with every one after it in hierarchy order, listed in a list kept from one
    // figure to the next (a figure made while this one is handled takes it empty).
    std::vector<platform::Collider*> colliders = std::move(keptColliders);
    colliders.clear();
    root.forEachInChildren<platform::Collider>([&](platform::Collider* c) { colliders.push_back(c); });
    int pairs = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        for (std::size_t k = i + 1; k < colliders.size(); ++k) {
            world->ignoreCollision(*colliders[i], *colliders[k]);
            ++pairs;
        }
    }
    keptColliders = std::move(colliders);
    return pairs;
}

} // namespace ragride
