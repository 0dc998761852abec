// A headless game scene with the player's vehicle: everything RagdollGame has, the input service fed
// by a script, flat ground and a vehicle spawner with one small vehicle template built in code (a
// body and two driven wheels on wheel joints, each part able to come off, a sensor on each wheel).
#pragma once

#include <memory>

#include "game/levels/TransportManager.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/carController.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/WheelJoint.h"
#include "tests/support/RagdollGame.h"

namespace testing_support {

struct VehicleTuning {
    float speedF = 60;
    float speedB = -400;
    float torqueF = 400;
    float torqueB = 400;
    float stepSpeed = 1;
    bool front = true, back = true;
    bool nitro = false;
};

struct VehicleGame : RagdollGame {
    platform::Input input;
    platform::ScriptedInput script;
    ragride::TransportManager* transport = nullptr;

    // The ground's top is at y = `groundTop`; the vehicle is built at the origin with its wheels'
    // bottoms 1.1 below it.
    explicit VehicleGame(VehicleTuning tuning = {}, float groundTop = -1.1f) {
        engine.provide(input);
        loop.stages().readInput = [this] { input.commit(script.next()); };
        effects->_smoke = effect("Smoke");
        ground(groundTop, 400);

        auto spawner = std::make_unique<platform::SceneObject>("Transport");
        auto& t = spawner->add<ragride::TransportManager>();
        t.transport = {vehicleTemplate(tuning)};
        transport = &t;
        scene().adopt(std::move(spawner));
        steps(1);
    }

    platform::SceneObject& vehicle() { return *transport->curCar; }
    platform::SceneObject& body() { return *vehicle().find("Body"); }
    ragride::carController& car() { return *body().get<ragride::carController>(); }
    platform::RigidBody& rigidBody() { return *body().get<platform::RigidBody>(); }

    platform::SceneObject* vehicleTemplate(const VehicleTuning& tuning) {
        auto root = std::make_unique<platform::SceneObject>("Vehicle");
        auto& body = root->createChild("Body");
        auto& rb = body.add<platform::RigidBody>();
        rb.mass = 4;
        body.add<platform::PolygonCollider>().paths = {
            {{-1.5f, -0.3f}, {1.5f, -0.3f}, {1.5f, 0.4f}, {-1.5f, 0.4f}}};
        body.add<ragride::Chassis>();
        auto& car = body.add<ragride::carController>();
        car.speedF = tuning.speedF;
        car.speedB = tuning.speedB;
        car.torqueF = tuning.torqueF;
        car.torqueB = tuning.torqueB;
        car.stepSpeed = tuning.stepSpeed;
        car.TractionFront = tuning.front;
        car.TractionBack = tuning.back;
        car.isNitro = tuning.nitro;
        car.frontwheel = &wheel(*root, "FrontWheel", {1.1f, -0.6f}, rb);
        car.backwheel = &wheel(*root, "BackWheel", {-1.1f, -0.6f}, rb);
        templates.push_back(std::move(root));
        return templates.back().get();
    }

    static platform::WheelJoint& wheel(platform::SceneObject& root, const char* name, platform::Vec2 at,
                                       platform::RigidBody& chassis) {
        auto& o = root.createChild(name);
        o.setLocalPosition({at, 0});
        o.add<platform::RigidBody>().mass = 1;
        o.add<platform::CircleCollider>().radius = 0.5f;
        o.add<ragride::Chassis>();
        o.add<ragride::ChassisConnect>();
        auto& joint = o.add<platform::WheelJoint>();
        joint.connectedBody = &chassis;
        joint.suspensionFrequency = 4;
        return joint;
    }

    bool wheelsDown() {
        auto& c = car();
        return c._chassis.size() >= 2 && c._chassis[0]->_onGround && c._chassis[1]->_onGround;
    }
};

} // namespace testing_support
