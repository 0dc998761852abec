// Per-scene physics settings: the gravity, solver iterations and continuous collision a scene file sets.
// Without one a scene has the default gravity (0, −9.81).
#pragma once

#include "platform/core/Component.h"

namespace platform {

class PhysicsSettings : public Behaviour<PhysicsSettings> {
public:
    static constexpr const char* kTypeName = "PhysicsSettings";
    static void describe(Describe<PhysicsSettings>& d) {
        d.field("gravity", &PhysicsSettings::gravity)
            .field("velocityIterations", &PhysicsSettings::velocityIterations)
            .field("positionIterations", &PhysicsSettings::positionIterations)
            .field("continuousCollision", &PhysicsSettings::continuousCollision)
            .setUpPriority(-100);
    }

    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool continuousCollision = true;

    // Applied when enabled, and again at set-up so values set in code right after adding it count;
    // both come before the scene's first step.
    void onEnable() override;
    void onSetUp() override { onEnable(); }
    // The next scene starts from the defaults again.
    void onDisable() override;
};

} // namespace platform
