// A ground sensor on a wheel: true while the wheel touches the ground layer.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class ChassisConnect : public platform::Behaviour<ChassisConnect> {
public:
    static constexpr const char* kTypeName = "ChassisConnect";
    static void describe(platform::Describe<ChassisConnect>& d) {
        d.field("_onGround", &ChassisConnect::_onGround);
    }

    bool _onGround = false; // this sensor touches the ground layer

    void onCollisionBegin(const platform::Collision& collision) override;
    void onCollisionEnd(const platform::Collision& collision) override;
};

} // namespace ragride
