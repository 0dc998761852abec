#include "game/ragdoll/RagdollAssembly.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace ragride {

std::vector<platform::Ref<platform::HingeJoint>> correctFeet(platform::SceneObject& root,
                                                             const FootCorrection& column) {
    std::vector<platform::Ref<platform::HingeJoint>> hinges;
    for (platform::HingeJoint* hinge : root.componentsInChildren<platform::HingeJoint>()) {
        hinges.emplace_back(hinge);
        const std::string& bone = hinge->object().name;
        if (bone == "foot_l" || bone == "foot_r" || bone == "foot_low2") {
            hinge->setLimits(hinge->lowerAngle + column.footOffset, hinge->upperAngle + column.footOffset);
        } else if (bone == "foot_low") {
            hinge->setLimits(column.lowLower, column.lowUpper);
        }
    }
    return hinges;
}

int ignoreSelfCollision(platform::SceneObject& root) {
    platform::Scene* scene = root.scene();
    platform::PhysicsWorld* world = scene ? scene->engine().find<platform::PhysicsWorld>() : nullptr;
    if (!world) return 0;
    std::vector<platform::Collider*> colliders = root.componentsInChildren<platform::Collider>();
    int pairs = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        for (std::size_t k = i + 1; k < colliders.size(); ++k) {
            world->ignoreCollision(*colliders[i], *colliders[k]);
            ++pairs;
        }
    }
    return pairs;
}

} // namespace ragride
