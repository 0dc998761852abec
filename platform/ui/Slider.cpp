/*
 * Keys and drags both end in setValue, which constrains the new value, stores it and notifies only
 * on a change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::constrained(float v) const {
    // minValue may be the larger one, for a slider that runs backwards; clamp needs the two in
    // order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value = constrained(v);
}

void Slider::setValue(float v) {
    float next = constrained(v);
    if (next == value) return;
    value = next;
    for (auto& call : onValueChanged)
        call.invoke(value);
    valueChanged.call(value);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::step(int direction) {
    float size = keyStep > 0 ? keyStep : std::abs(maxValue - minValue) / 10;
    if (wholeNumbers) size = std::max(1.0f, std::round(size));
    setValue(value + (maxValue >= minValue ? 1.0f : -1.0f) * static_cast<float>(direction) * size);
}

void Slider::dragTo(float screenX, float left, float width, float handleDiameter) {
    // The handle's centre travels the width less one diameter: with width 200 and diameter 20,
    // left + 100 gives t = 0.5.
    float usable = width - handleDiameter;
    float t = usable > 0 ? clamp((screenX - left - handleDiameter / 2) / usable, 0.0f, 1.0f) : 0;
    setValue(minValue + (maxValue - minValue) * t);
}

} // namespace platform
