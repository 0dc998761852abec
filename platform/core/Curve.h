// An editable curve: keys of (time, value) with smooth (cubic Hermite) or linear segments, evaluated
// at a time. Before the first key it holds the first value, after the last key the last value.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Recycled.h"

namespace platform {

enum class CurveSegment { Smooth, Linear };

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;                         // slope arriving at this key (smooth segments)
    float outTangent = 0;                        // slope leaving this key (smooth segments)
    CurveSegment segment = CurveSegment::Smooth; // shape of the segment that starts at this key

    bool operator==(const CurveKey&) const = default;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    static Curve linear(float t0, float v0, float t1, float v1);
    static Curve constant(float value);

    float evaluate(float time) const;

    std::span<const CurveKey> keys() const { return keys_; }
    void addKey(CurveKey key); // keeps the keys sorted by time
    bool empty() const { return keys_.empty(); }
    float duration() const { return keys_.empty() ? 0 : keys_.back().time - keys_.front().time; }

    bool operator==(const Curve&) const = default;

private:
    RecycledVector<CurveKey> keys_; // copied with what is spawned: recycled storage
};

} // namespace platform
