/*
 * Does the layout arithmetic: an element's rectangle from its parent's, and a canvas's scale from
 * the screen size.
 */
#include "platform/ui/UiRect.h"

#include "platform/ui/UiCanvas.h"

#include <cmath>

namespace platform {

Rect UiRect::layout(Rect parent) const {
    Vec2 lo{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    Vec2 hi{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    Vec2 span = hi - lo;
    Vec2 sz = span + size;
    // With parent width 200, anchors and pivot 0.5, position 10 and size 100, the pivot is at 110
    // and x runs from 60 to 160.
    Vec2 pivotAt{lo.x + span.x * pivot.x + position.x, lo.y + span.y * pivot.y + position.y};
    return {pivotAt.x - sz.x * pivot.x, pivotAt.y - sz.y * pivot.y, sz.x, sz.y};
}

float UiCanvas::scaleFor(Vec2 screen) const {
    if (referenceWidth <= 0 || referenceHeight <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending the logarithms keeps the scale fair between wide and tall screens.
    float w = std::log2(screen.x / referenceWidth), h = std::log2(screen.y / referenceHeight);
    return std::exp2(lerp(w, h, clamp(match, 0.0f, 1.0f)));
}

} // namespace platform
