/*
 * Makes copies of effect templates that end by themselves, either free at a world point or hanging
 * from a parent object. The returned pointer is to a copy whose destruction is already scheduled,
 * so it must not be relied on beyond `lifetime`.
 */
#include "game/effects/SpawnEffect.h"

namespace ragride {

platform::SceneObject* spawnEffect(platform::Scene& scene, const platform::TemplateRef& effect,
                                   platform::Vec2 at, float lifetime) {
    if (!effect) return nullptr;
    // The point gives x and y; the depth comes from the template.
    platform::Vec3 where{at, effect->localPosition().z};
    platform::SceneObject& copy = scene.instantiate(*effect, where, effect->localRotation());
    scene.destroy(copy, lifetime);
    return &copy;
}

platform::SceneObject* attachEffect(platform::Scene& scene, const platform::TemplateRef& effect,
                                    platform::SceneObject& parent, float lifetime) {
    if (!effect) return nullptr;
    auto copy = effect->clone();
    // Placed before it joins the scene, so that its particles start where the flame sits.
    copy->setLocalPosition({0, 0, 0});
    // The move gives the copy to the scene, so from here it is reached through `placed`.
    platform::SceneObject& placed = scene.adopt(std::move(copy), &parent);
    scene.destroy(placed, lifetime);
    return &placed;
}

} // namespace ragride
