#include "game/vehicles/Panzer.h"

#include "game/effects/EffectManager.h"
#include "game/scoring/IGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace ragride {

namespace {
constexpr float kFlashSeconds = 1.5f;
}

void Panzer::describe(platform::Describe<Panzer>& d) {
    d.field("_img_fire", &Panzer::_img_fire).field("timer", &Panzer::timer).field("_audio", &Panzer::_audio);
}

void Panzer::onSetUp() {
    _audio = get<platform::AudioSource>();
    // The button is hidden until the run starts, so inactive objects are searched too.
    if (auto* manager = scene().findFirst<IGameManager>(); manager && manager->_btnFire)
        _img_fire = manager->_btnFire->componentInChildren<platform::Image>(true);
    timer = kReloadSeconds;
}

void Panzer::onFrame(float frameTime) {
    auto* input = engine().find<platform::Input>();
    bool pressed = input && input->pressed("Boom");
    if (timer >= kReloadSeconds && pressed) {
        Fire();
        timer = 0 + frameTime;
    } else if (timer <= kReloadSeconds) {
        // A press while reloading is dropped, not remembered.
        timer += frameTime;
    }
    if (_img_fire) _img_fire->fillAmount = timer;
}

void Panzer::Fire() {
    if (_audio) _audio->playOnce();
    auto* effects = scene().findFirst<EffectManager>();
    if (!effects) return;
    platform::Vec3 at = object().position();
    // The flash is turned with the gun, so that it leaves the muzzle the way the bullet does.
    if (effects->_hitFire) {
        auto& flash = scene().instantiate(*effects->_hitFire, at, object().rotation());
        scene().destroy(flash, kFlashSeconds);
    }
    // The bullet takes its direction from the rotation it is made with.
    if (effects->_bullet) scene().instantiate(*effects->_bullet, {at.x, at.y, at.z}, object().rotation());
}

} // namespace ragride
