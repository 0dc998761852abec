#include "tests/support/ShippedScene.h"

#include "game/effects/EffectManager.h"
#include "game/ragdoll/SoundManager.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "platform/core/Scene.h"

namespace testing_support {

void ShippedScene::addGameHolders() {
    auto& manager = scene().createObject("GameManager");
    manager.add<ragride::GameController>();
    manager.add<ragride::IGameManager>();

    std::string why;
    auto effect = [&](const char* name) { return templates.forLink(name, why); };
    auto& effects = scene().createObject("Effects").add<ragride::EffectManager>();
    effects._blood = effect("effects/blood");
    effects._dust = effect("effects/dust");
    effects._smoke = effect("effects/smoke");
    effects._stickFire = effect("effects/stick-fire");
    effects._vechicleFair = effect("effects/vehicle-fire");
    effects._hitFire = effect("effects/muzzle-flash");
    effects._explosion = effect("effects/explosion");
    effects._bullet = effect("effects/bullet");

    auto& sounds = scene().createObject("Sounds").add<ragride::SoundManager>();
    sounds._audioCry = {"cry1", "cry2", "cry3", "cry4"};
    sounds._boom = "explosion";
}

} // namespace testing_support
