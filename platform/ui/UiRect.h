// Where a user-interface element sits, in reference units with y up, relative to its parent's
// rectangle: the anchors pick a point (or, when they differ, a stretch) of the parent, `position`
// moves the pivot from there and `size` is added to the anchors' span. The object's local scale
// shrinks or grows the element about its pivot (a press effect).
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Canvas.h"

namespace platform {

class UiRect : public Behaviour<UiRect> {
public:
    static constexpr const char* kTypeName = "UiRect";
    static void describe(Describe<UiRect>& d) {
        d.field("anchorMin", &UiRect::anchorMin)
            .field("anchorMax", &UiRect::anchorMax)
            .field("pivot", &UiRect::pivot)
            .field("position", &UiRect::position)
            .field("size", &UiRect::size);
    }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};

    // Sets the object's local scale on all three axes.
    void setLocalScale(float s) { object().setLocalScale({s, s, s}); }

    // This element's rectangle in reference units within a parent rectangle (x, y = lower left).
    Rect layout(Rect parent) const;
    // Where it was last laid out on the screen, in pixels (origin top left).
    Rect screenRect() const { return screenRect_; }

private:
    friend class UiSystem;
    Rect screenRect_;
};

} // namespace platform
