// Copies an effect template into the scene and schedules the copy's end, as every user of the
// effect templates does.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace ragride {

// A copy of `effect` at the world point `at`, destroyed after `lifetime` seconds of game time.
// Nothing is made (nullptr) when the template is not set.
platform::SceneObject* spawnEffect(platform::Scene& scene, const platform::TemplateRef& effect,
                                   platform::Vec2 at, float lifetime);

// A copy of `effect` attached to `parent` at its origin, destroyed after `lifetime` seconds.
platform::SceneObject* attachEffect(platform::Scene& scene, const platform::TemplateRef& effect,
                                    platform::SceneObject& parent, float lifetime);

} // namespace ragride
