// The moving part of a press: its slider motor runs from the moment the part rises above one height
// until it sinks below another, so the part climbs, is let go, falls and is lifted again. The motor's
// speed and force and the slider's axis and limits come with the template; this only switches it.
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
