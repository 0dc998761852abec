/*
 * Lights one vehicle fire at a time on an object that touches oil.
 */
#include "game/hazards/Flammable.h"
#include "game/SceneTags.h"

#include "game/effects/EffectManager.h"
#include "game/effects/SpawnEffect.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace ragride {

namespace {
constexpr float kBurnSeconds = 5;
}

void Flammable::onTriggerEnter(platform::Collider& other) {
    if (other.object().tag != kOilTag || _fire) return;
    // Without an EffectManager or its fire template, `_fire` stays empty and the next touch of oil
    // tries again.
    if (auto* effects = scene().findFirst<EffectManager>())
        _fire = attachEffect(scene(), effects->_vechicleFair, object(), kBurnSeconds);
}

} // namespace ragride
