// A headless game scene for the hazards and the tank gun: everything RagdollGame has, the input
// service fed by a script, every effect template the hazards copy, and builders for a TNT crate with
// its explosion object and for the bullet template.
#pragma once

#include <memory>
#include <string>

#include "game/hazards/ItemsTnt.h"
#include "game/vehicles/Bullet.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/AreaEffector.h"
#include "tests/support/RagdollGame.h"

namespace testing_support {

struct HazardGame : RagdollGame {
    platform::Input input;
    platform::ScriptedInput script;

    HazardGame() {
        engine.provide(input);
        loop.stages().readInput = [this] { input.commit(script.next()); };
        effects->_smoke = effect("Smoke");
        effects->_vechicleFair = effect("VehicleFire");
        effects->_hitFire = effect("MuzzleFlash");
        effects->_explosion = effect("Explosion");
        effects->_bullet = bulletTemplate();
    }

    // A 1.6-unit crate of 2 kg; its explosion object holds a radial force field of `push` newtons
    // over a circle of `fieldRadius`, off until the blast.
    platform::SceneObject& crate(platform::Vec2 at, float maxForce = 50, bool pickup = false,
                                 float fieldRadius = 6, float push = 400) {
        auto root = std::make_unique<platform::SceneObject>("TNT");
        root->setPosition({at, 0});
        root->add<platform::RigidBody>().mass = 2;
        root->add<platform::BoxCollider>().size = {1.6f, 1.6f};
        root->add<platform::Sprite>().size = {1.6f, 1.6f};
        auto& tnt = root->add<ragride::ItemsTnt>();
        tnt.maxForce = maxForce;
        tnt.pickup = pickup;
        auto& blast = root->createChild("Blast");
        blast.setActive(false);
        auto& area = blast.add<platform::CircleCollider>();
        area.radius = fieldRadius;
        area.isTrigger = true;
        auto& field = blast.add<platform::AreaEffector>();
        field.radial = true;
        field.forceMagnitude = push;
        field.setEnabled(false);
        tnt._explosion = &blast;
        return add(std::move(root));
    }

    static ragride::ItemsTnt& tnt(platform::SceneObject& crate) { return *crate.get<ragride::ItemsTnt>(); }
    static platform::AreaEffector& field(platform::SceneObject& crate) {
        return *crate.find("Blast")->get<platform::AreaEffector>();
    }

    platform::SceneObject* bulletTemplate() {
        auto t = std::make_unique<platform::SceneObject>("Bullet");
        auto& body = t->add<platform::RigidBody>();
        body.mass = 0.05f;
        body.gravityScale = 0;
        body.freezeRotation = true;
        t->add<platform::CircleCollider>().radius = 0.1f;
        t->add<ragride::Bullet>();
        templates.push_back(std::move(t));
        return templates.back().get();
    }
};

} // namespace testing_support
