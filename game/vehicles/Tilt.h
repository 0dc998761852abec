// How far a body is turned from upright, whatever its turns so far: 0 upright, 180 on its back.
#pragma once

#include <cmath>

namespace ragride {

inline float tiltFromUpright(float degrees) {
    float a = std::fmod(std::fabs(degrees), 360.0f);
    return a > 180 ? 360 - a : a;
}

} // namespace ragride
