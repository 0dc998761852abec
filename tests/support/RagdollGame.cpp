/*
 * Sets up the scene objects that figures need, then builds figures as nested bones. The
 * constructor adds the manager, effects and sounds and runs one step, so a figure added later
 * joins a scene whose holders have already had a frame. `templates` owns the effect templates,
 * while the effect manager holds plain pointers to them. figureTree() assembles a detached tree
 * through bone(), and add() hands it over to the scene.
 */
#include "tests/support/RagdollGame.h"

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sprite.h"

namespace testing_support {

RagdollGame::RagdollGame(bool blood, int level, int vehicle) {
    engine.provide(prefs);
    attachSound(engine, loop);

    // Both components get their fields before adopt(), so the scene receives a finished object.
    // `bank` and `manager` stay valid because the move transfers ownership, not the object.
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

platform::SceneObject* RagdollGame::effect(const std::string& name) {
    auto t = std::make_unique<platform::SceneObject>(name);
    t->add<platform::ParticleEmitter>();
    // Growing the vector moves only the owning pointers, so addresses handed out earlier stay
    // valid.
    templates.push_back(std::move(t));
    return templates.back().get();
}

platform::SceneObject& RagdollGame::bone(platform::SceneObject& parent, const std::string& name,
                                         platform::Vec2 localAt, platform::Vec2 size,
                                         platform::SceneObject* hingeTo, float mass) {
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
        // `hingeTo` must already carry its RigidBody, so a bone is built before those hinged to
        // it.
        hinge.connectedBody = hingeTo->get<platform::RigidBody>();
        hinge.anchor = {0, size.y / 2};
        hinge.useLimits = true;
        hinge.lowerAngle = -30;
        hinge.upperAngle = 30;
    }
    return o;
}

std::unique_ptr<platform::SceneObject> RagdollGame::figureTree(platform::Vec2 at, const std::string& name) {
    auto root = std::make_unique<platform::SceneObject>(name);
    root->setPosition({at, 0});
    root->add<ragride::Enemy>();
    // Positions are relative to the parent: the leg's centre is 1.5 - 1.2 = 0.3 above the root,
    // and its hinge, half a unit higher at 0.8, meets the spine's lower end (1.5 - 0.7).
    auto& spine = bone(*root, "spine1", {0, 1.5f}, {0.3f, 1.4f});
    bone(spine, "arm", {0.3f, 0.2f}, {0.25f, 1}, &spine);
    bone(spine, "leg", {0, -1.2f}, {0.25f, 1}, &spine);
    return root;
}

platform::SceneObject& RagdollGame::add(std::unique_ptr<platform::SceneObject> tree) {
    return scene().adopt(std::move(tree));
}

} // namespace testing_support
