// Drives the player's vehicle from the on-screen buttons: gas, brake and nitro become the motors of
// two wheel joints, the vehicle is held in place until the first gas or brake, air time is counted
// for the run score, the engine sound follows the speed, nitro strips push, the turn button puts a
// fresh vehicle back on its wheels, and the finish area banks the run. Sits on the main body.
#pragma once

#include <vector>

#include "game/vehicles/NitroStrips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Recycled.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelJoint.h"

namespace ragride {

class ChassisConnect;
class IGameManager;

class carController : public platform::Behaviour<carController> {
public:
    static constexpr const char* kTypeName = "carController";
    static void describe(platform::Describe<carController>& d);

    platform::Ref<platform::WheelJoint> frontwheel; // the front wheel's joint
    platform::Ref<platform::WheelJoint> backwheel;  // the rear wheel's joint
    platform::JointMotor motorFront{0, 0}; // working copy of the front wheel's motor (speed, maximum torque)
    platform::JointMotor motorBack{0, 0};  // working copy of the rear wheel's motor
    float speedF = 0;                      // gas: the ramp runs while curSpeed is below this
    float speedB = 0;                      // brake: the motor speed is set to -speedB
    float torqueF = 0;                     // maximum motor torque for gas and nitro
    float torqueB = 0;                     // maximum motor torque for braking
    float stepSpeed = 0;                   // gas: ramp increment per frame and driven wheel
    float curSpeed = 0;                    // the current ramp value
    bool TractionFront = true;             // the front wheel is driven
    bool TractionBack = true;              // the rear wheel is driven
    platform::Ref<platform::RigidBody> _body;    // the vehicle body (same object)
    platform::Ref<platform::AudioSource> _audio; // the engine sound (same object), may be absent
    platform::Ref<IGameManager> _iManager;       // the scene's level-run manager
    bool isFire = false;                         // the vehicle has a gun: the fire button shows while driving
    bool isNitro = false;                        // the vehicle has nitro
    bool isFly = false;                          // airborne, as last seen while driving
    platform::RecycledVector<platform::Ref<ChassisConnect>>
        _chassis;             // the wheels' ground sensors; at least two
    bool _onGround = false;   // the body itself touches the ground
    bool touchGround = false; // latched once both first sensors touched the ground while the body did not
    float _pitch = 1;         // the engine pitch last set
    float tmpTimer = 0;       // seconds of the current airborne stretch

    // The banking step of the finish area.
    void Finish();
    // The turn button works now: the vehicle is not airborne, or it lies still on something solid that
    // is not the ground's wheels-and-body contact (a post, its roof, its own loose parts, a heap of
    // figures), where it would otherwise lie for ever.
    bool canTurn() const;
    // Off the ground layer, it lies still on something solid: it neither flies nor counts air time.
    bool restsOffTheGround() const;
    // Thrown off the level (a chain of blasts can send it past the end of the ground), it has fallen
    // far below where its wheels last touched the ground and would fall for ever: the turn button
    // brings it back there.
    bool fellOffTheLevel() const;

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
    platform::Vec3 lastOnGround_; // where the body was when both wheels last touched the ground
};

} // namespace ragride
