// A ground sensor on a wheel: true while the wheel touches the ground layer. It also knows whether the
// wheel touches anything solid at all (a post, a figure, a loose part), which is enough to turn over.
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

    bool touchesSomething() const { return solidContacts_ > 0; }

    void onCollisionBegin(const platform::Collision& collision) override;
    void onCollisionEnd(const platform::Collision& collision) override;

private:
    int solidContacts_ = 0;
};

} // namespace ragride
