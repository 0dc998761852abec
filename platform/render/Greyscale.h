// A full-screen greyscale on the camera's object: each pixel's brightness plus `rampOffset` picks a
// colour on the ramp from `rampStart` (at 0) to `rampEnd` (at 1). An offset of -1 turns the screen
// into `rampStart`, 0 is plain grey, positive offsets lighten.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class Greyscale : public Behaviour<Greyscale> {
public:
    static constexpr const char* kTypeName = "Greyscale";
    static void describe(Describe<Greyscale>& d) {
        d.field("rampOffset", &Greyscale::rampOffset)
            .field("rampStart", &Greyscale::rampStart)
            .field("rampEnd", &Greyscale::rampEnd);
    }

    float rampOffset = 0;
    Color rampStart{0, 0, 0, 1};
    Color rampEnd{1, 1, 1, 1};
};

} // namespace platform
