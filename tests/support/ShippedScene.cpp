/*
 * Drives the shipped scenes in two ways. addGameHolders() creates the manager, effects and sounds
 * by hand for a scene without a level, linking effects from the template files. The ShippedRun
 * methods play a session: keys go into the script, and step() runs the frames that consume them.
 */
#include "tests/support/ShippedScene.h"

#include "game/effects/EffectManager.h"
#include "game/ragdoll/SoundManager.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"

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

void ShippedRun::step() {
    // The hook runs after the frame, so it sees that frame's finished state.
    frame();
    if (afterFrame) afterFrame();
}

void ShippedRun::frames(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

int ShippedRun::sceneIndex() {
    return engine.scene().index();
}

void ShippedRun::press(platform::NavKey key, int settle) {
    script().navigate(key);
    frames(settle);
}

void ShippedRun::escape(int settle) {
    script().pressEscape();
    frames(settle);
}

std::string ShippedRun::focused() {
    platform::SceneObject* f = engine.get<platform::UiSystem>().focused();
    return f ? f->path() : "(none)";
}

bool ShippedRun::focusOn(const std::string& path, platform::NavKey key, int steps) {
    // The focus is checked before each key, so a control that already has it gets no key press.
    // The last comparison covers the final press.
    for (int i = 0; i < steps && focused() != path; ++i)
        press(key);
    return focused() == path;
}

bool ShippedRun::reach(int index, int limit) {
    // At the default frame time of 1/60 s, the default limit of 600 frames is ten seconds of game
    // time.
    for (int i = 0; i < limit && sceneIndex() != index; ++i)
        step();
    return sceneIndex() == index;
}

} // namespace testing_support
