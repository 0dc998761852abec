#include "game/effects/EffectManager.h"

#include "platform/core/Scene.h"

namespace ragride {

namespace {
// How many of each can be in play at once, near enough: a crash throws blood and dust from a dozen
// bones, and again as they bounce, each living a second and a half (a crash on the first level had 22
// blood and 27 dust at once); a vehicle breaking up smokes from each of its parts; the rest come one or
// two at a time.
constexpr int kHitEffects = 32;
constexpr int kSmokes = 8;
constexpr int kOtherEffects = 2;
} // namespace

void EffectManager::onSetUp() {
    for (auto* effect : {&_blood, &_dust})
        if (*effect) scene().keepRoomFor(**effect, kHitEffects);
    if (_smoke) scene().keepRoomFor(*_smoke, kSmokes);
    for (auto* effect : {&_stickFire, &_vechicleFair, &_hitFire, &_explosion, &_bullet})
        if (*effect) scene().keepRoomFor(**effect, kOtherEffects);
}

void EffectManager::describe(platform::Describe<EffectManager>& d) {
    d.field("_blood", &EffectManager::_blood)
        .field("_dust", &EffectManager::_dust)
        .field("_smoke", &EffectManager::_smoke)
        .field("_stickFire", &EffectManager::_stickFire)
        .field("_vechicleFair", &EffectManager::_vechicleFair)
        .field("_hitFire", &EffectManager::_hitFire)
        .field("_explosion", &EffectManager::_explosion)
        .field("_bullet", &EffectManager::_bullet);
}

} // namespace ragride
