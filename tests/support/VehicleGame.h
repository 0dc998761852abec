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
    explicit VehicleGame(VehicleTuning tuning = {}, float groundTop = -1.1f);

    platform::SceneObject& vehicle() { return *transport->curCar; }
    platform::SceneObject& body() { return *vehicle().find("Body"); }
    ragride::carController& car() { return *body().get<ragride::carController>(); }
    platform::RigidBody& rigidBody() { return *body().get<platform::RigidBody>(); }

    platform::SceneObject* vehicleTemplate(const VehicleTuning& tuning);
    static platform::WheelJoint& wheel(platform::SceneObject& root, const char* name, platform::Vec2 at,
                                       platform::RigidBody& chassis);

    bool wheelsDown();
};

} // namespace testing_support
