// A full-screen darkening from the edges in, on the camera's object. `intensity` 0.15 leaves the
// screen open with softly shaded corners; 1 closes it completely, as the scene fades do.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class Vignette : public Behaviour<Vignette> {
public:
    static constexpr const char* kTypeName = "Vignette";
    static void describe(Describe<Vignette>& d) {
        d.field("intensity", &Vignette::intensity).field("color", &Vignette::color);
    }

    float intensity = 0.15f;
    Color color{0, 0, 0, 1};
};

} // namespace platform
