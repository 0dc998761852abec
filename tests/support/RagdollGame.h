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
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sprite.h"
#include "platform/store/PreferencesStore.h"
#include "tests/support/PhysicsSandbox.h"

namespace testing_support {

// Objects of that name (effect copies are named after their templates) in the scene and not ending.
inline int liveObjects(const platform::Scene& scene, const std::string& name) {
    int n = 0;
    for (auto* o : scene.allObjects()) {
        if (o->name == name && !o->isDestroying()) ++n;
    }
    return n;
}

struct RagdollGame : PhysicsSandbox {
    platform::PreferencesStore prefs{":memory:", engine.log()};
    platform::AudioMixer mixer;
    platform::AudioClipLibrary clips;
    platform::SilentAudioOutput output{mixer};

    ragride::IGameManager* manager = nullptr;
    ragride::GameController* bank = nullptr;
    ragride::EffectManager* effects = nullptr;
    ragride::SoundManager* sounds = nullptr;

    // `blood` is the bank's blood setting; `level` and `vehicle` the indices the bones score with.
    explicit RagdollGame(bool blood = true, int level = 0, int vehicle = 0) {
        engine.provide(prefs);
        engine.provide(mixer);
        engine.provide(clips);
        for (auto& clip : synthesisedClips(mixer.sampleRate()))
            clips.add(clip);
        loop.stages().afterFrame = [this] { output.pump(engine.time().realFrameTime); };

        auto gm = std::make_unique<platform::SceneObject>("GameManager");
        bank = &gm->add<ragride::GameController>();
        bank->onBlood = blood;
        manager = &gm->add<ragride::IGameManager>();
        manager->curLevel = level;
        manager->curTransport = vehicle;
        scene().adopt(std::move(gm));

        auto holder = std::make_unique<platform::SceneObject>("Effects");
        effects = &holder->add<ragride::EffectManager>();
        effects->_blood = effect("Blood");
        effects->_dust = effect("Dust");
        effects->_stickFire = effect("StickFire");
        scene().adopt(std::move(holder));

        sounds = &scene().createObject("Sounds").add<ragride::SoundManager>();
        sounds->_audioCry = {"cry1", "cry2", "cry3", "cry4"};
        sounds->_boom = "explosion";
        steps(1);
    }
    // The scene's sources stop their voices as they end, so the mixer must outlive them.
    ~RagdollGame() { engine.shutdown(); }

    // The built-in clips are the same in every test and slow to make: made once per test run.
    static const std::vector<std::shared_ptr<const platform::AudioClip>>& synthesisedClips(int sampleRate) {
        static const auto made = [sampleRate] {
            std::vector<std::shared_ptr<const platform::AudioClip>> all;
            for (auto& clip : platform::synth::allClips(sampleRate))
                all.push_back(std::make_shared<const platform::AudioClip>(std::move(clip)));
            return all;
        }();
        return made;
    }

    // A plain effect template kept outside the scene, named so that its copies can be counted.
    platform::SceneObject* effect(const std::string& name) {
        auto t = std::make_unique<platform::SceneObject>(name);
        t->add<platform::ParticleEmitter>();
        templates.push_back(std::move(t));
        return templates.back().get();
    }

    int count(const std::string& name) { return liveObjects(scene(), name); }

    // A bone: rigid body, box collider, near-black sprite, a hidden fracture overlay and the bone
    // component; with `hingeTo` it hangs on that bone's body by a limited hinge at its own origin.
    static platform::SceneObject& bone(platform::SceneObject& parent, const std::string& name,
                                       platform::Vec2 localAt, platform::Vec2 size = {0.25f, 1},
                                       platform::SceneObject* hingeTo = nullptr, float mass = 1) {
        auto& o = parent.createChild(name);
        o.tag = "Enemy";
        o.setLocalPosition({localAt, 0});
        auto& body = o.add<platform::RigidBody>();
        body.mass = mass;
        o.add<platform::BoxCollider>().size = size;
        auto& sprite = o.add<platform::Sprite>();
        sprite.size = size;
        sprite.color = platform::Color::rgb(0x222428);
        auto& overlay = o.createChild("fracture");
        overlay.add<platform::Sprite>().color = platform::Color::rgb(0xF4F1E8);
        auto& b = o.add<ragride::Body>();
        b._bone = &overlay;
        if (hingeTo) {
            auto& hinge = o.add<platform::HingeJoint>();
            hinge.connectedBody = hingeTo->get<platform::RigidBody>();
            hinge.anchor = {0, size.y / 2};
            hinge.useLimits = true;
            hinge.lowerAngle = -30;
            hinge.upperAngle = 30;
        }
        return o;
    }

    // A small figure outside the scene: a root with `Enemy`, a spine and a hinged arm and leg.
    static std::unique_ptr<platform::SceneObject> figureTree(platform::Vec2 at,
                                                             const std::string& name = "Figure") {
        auto root = std::make_unique<platform::SceneObject>(name);
        root->setPosition({at, 0});
        root->add<ragride::Enemy>();
        auto& spine = bone(*root, "spine1", {0, 1.5f}, {0.3f, 1.4f});
        bone(spine, "arm", {0.3f, 0.2f}, {0.25f, 1}, &spine);
        bone(spine, "leg", {0, -1.2f}, {0.25f, 1}, &spine);
        return root;
    }

    // Builds `tree` into the scene; its creation hooks run now, its set-ups with the next frame.
    platform::SceneObject& add(std::unique_ptr<platform::SceneObject> tree) {
        return scene().adopt(std::move(tree));
    }

    std::vector<std::unique_ptr<platform::SceneObject>> templates;
};

} // namespace testing_support
