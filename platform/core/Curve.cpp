/*
 * Keeps keys sorted by time, on construction and on insertion, so that evaluate can find the
 * segment around a time by binary search. Between keys it blends by the shape stored in the
 * segment's first key.
 */
#include "platform/core/Curve.h"

#include <algorithm>

namespace platform {

Curve::Curve(std::vector<CurveKey> keys) : keys_(keys.begin(), keys.end()) {
    // Stable, so keys sharing a time keep their given order and form a step.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0, CurveSegment::Linear}, {t1, v1, 0, 0, CurveSegment::Linear}});
}

Curve Curve::constant(float value) {
    return Curve({{0, value, 0, 0, CurveSegment::Linear}});
}

void Curve::addKey(CurveKey key) {
    // After any keys of equal time, matching the sort above.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    keys_.insert(at, key);
}

float Curve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float t = (time - a.time) / span;
    if (a.segment == CurveSegment::Linear) return a.value + (b.value - a.value) * t;
    // Cubic Hermite with the keys' tangents scaled to the segment's length.
    float t2 = t * t, t3 = t2 * t;
    // With flat tangents and values 0 to 1, t = 0.25 gives h01 = 0.15625, where linear would give
    // 0.25.
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace platform
