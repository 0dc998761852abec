// The moving part of a press: its slider motor is switched on once the part has risen above one
// height and off once it has sunk below another, so a motor that drives the part down slams it from
// the top of its travel to the bottom, and whatever lifts it (a spring, a lighter-than-air head)
// brings it back. The motor's speed and force and the slider's axis and limits come with the
// template; this only switches the motor.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/SliderJoint.h"

namespace ragride {

class Press : public platform::Behaviour<Press> {
public:
    static constexpr const char* kTypeName = "Press";
    static void describe(platform::Describe<Press>& d);

    platform::Ref<platform::SliderJoint> _slide;
    bool _up = false; // passed above the upper turning height more recently than below the lower one

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

} // namespace ragride
