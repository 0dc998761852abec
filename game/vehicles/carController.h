// Drives the player's vehicle from the on-screen buttons: gas, brake and nitro become the motors of
// two wheel joints, the vehicle is held in place until the first gas or brake, air time is counted
// for the run score, the engine sound follows the speed, nitro strips push, the turn button puts a
// fresh vehicle back on its wheels, and the finish area banks the run. Sits on the main body.
#pragma once

#include <vector>

#include "game/vehicles/NitroStrips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelJoint.h"

namespace ragride {

class ChassisConnect;
class IGameManager;

class carController : public platform::Behaviour<carController> {
public:
    static constexpr const char* kTypeName = "carController";
    static void describe(platform::Describe<carController>& d);

    platform::Ref<platform::WheelJoint> frontwheel;
    platform::Ref<platform::WheelJoint> backwheel;
    platform::JointMotor motorFront{0, 0};
    platform::JointMotor motorBack{0, 0};
    float speedF = 0;
    float speedB = 0;
    float torqueF = 0;
    float torqueB = 0;
    float stepSpeed = 0;
    float curSpeed = 0;
    bool TractionFront = true;
    bool TractionBack = true;
    platform::Ref<platform::RigidBody> _body;
    platform::Ref<platform::AudioSource> _audio;
    platform::Ref<IGameManager> _iManager;
    bool isFire = false;
    bool isNitro = false;
    bool isFly = false;
    std::vector<platform::Ref<ChassisConnect>> _chassis;
    bool _onGround = false;
    bool touchGround = false;
    float _pitch = 1;
    float tmpTimer = 0;

    // The banking step of the finish area.
    void Finish();

    void onSetUp() override;
    void onEnable() override;
    void onFrame(float frameTime) override;
    void onFixedStep(float step) override;
    void onCollisionBegin(const platform::Collision& collision) override;
    void onCollisionEnd(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

private:
    bool sensorOnGround(std::size_t index) const;
    void countAirTime(float frameTime);
    void setEnginePitch();
    void respawnUpright();
    void drive();
    void ramp(float limit, float increment);
    void holdBeforeStart();

    NitroStrips strips_;
};

} // namespace ragride
