// A headless game scene for the figures: physics, sound, a fresh in-memory store, and the scene
// objects every figure relies on (the level-run manager with its score bank, the effect templates
// and the sound holder). Figures are built in code as trees of bones, or copied from templates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/effects/EffectManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/SoundManager.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "platform/store/PreferencesStore.h"
#include "tests/support/PhysicsSandbox.h"
#include "tests/support/SilentSound.h"

namespace testing_support {

struct RagdollGame : PhysicsSandbox, SilentSound {
    platform::PreferencesStore prefs{":memory:", engine.log()};

    ragride::IGameManager* manager = nullptr;
    ragride::GameController* bank = nullptr;
    ragride::EffectManager* effects = nullptr;
    ragride::SoundManager* sounds = nullptr;

    // `blood` is the bank's blood setting; `level` and `vehicle` the indices the bones score with.
    explicit RagdollGame(bool blood = true, int level = 0, int vehicle = 0);
    ~RagdollGame() { engine.shutdown(); }

    // A plain effect template kept outside the scene, named so that its copies can be counted.
    platform::SceneObject* effect(const std::string& name);

    int count(const std::string& name) { return liveObjects(scene(), name); }

    // A bone: rigid body, box collider, near-black sprite, a hidden fracture overlay and the bone
    // component; with `hingeTo` it hangs on that bone's body by a limited hinge at its own origin.
    static platform::SceneObject& bone(platform::SceneObject& parent, const std::string& name,
                                       platform::Vec2 localAt, platform::Vec2 size = {0.25f, 1},
                                       platform::SceneObject* hingeTo = nullptr, float mass = 1);

    // A small figure outside the scene: a root with `Enemy`, a spine and a hinged arm and leg.
    static std::unique_ptr<platform::SceneObject> figureTree(platform::Vec2 at,
                                                             const std::string& name = "Figure");

    // Builds `tree` into the scene; its creation hooks run now, its set-ups with the next frame.
    platform::SceneObject& add(std::unique_ptr<platform::SceneObject> tree);

    std::vector<std::unique_ptr<platform::SceneObject>> templates;
};

} // namespace testing_support
