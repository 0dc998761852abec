/*
 * Tells colour channels from other animated properties and works out how long a clip plays.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace platform {

bool isColorChannel(AnimatedProperty p) {
    return p == AnimatedProperty::ColorR || p == AnimatedProperty::ColorG || p == AnimatedProperty::ColorB ||
           p == AnimatedProperty::ColorA;
}

float AnimationClip::duration() const {
    if (length > 0) return length;
    float end = 0;
    // Only the last key counts, which relies on keys being in time order.
    for (auto& t : tracks)
        if (!t.curve.empty()) end = std::max(end, t.curve.keys().back().time);
    for (auto& e : events)
        end = std::max(end, e.time);
    return end;
}

} // namespace platform
