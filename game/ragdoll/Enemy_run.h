// Moves a running figure along the ground towards −x while it is alive and animated, and drops it
// straight down, a fixed distance per physics step, while its root is off the ground.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"

namespace ragride {

class Enemy;

class Enemy_run : public platform::Behaviour<Enemy_run> {
public:
    static constexpr const char* kTypeName = "Enemy_run";
    static void describe(platform::Describe<Enemy_run>& d);

    float speed = 1.15f;                      // world units per second
    platform::Ref<Enemy> _enemy;              // the figure root on the same object
    platform::Ref<platform::RigidBody> _body; // the root's rigid body
    bool onGround = false;                    // the root touches something on the ground layer

    void onSetUp() override;
    void onFrame(float frameTime) override;
    void onFixedStep(float step) override;
    void onCollisionBegin(const platform::Collision& collision) override;
    void onCollisionEnd(const platform::Collision& collision) override;

    static constexpr float kFallPerStep = 0.15f;
};

} // namespace ragride
