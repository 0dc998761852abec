// A component that draws itself in its user-interface element's rectangle, after the element's image
// and before its text: previews and other pictures made from data rather than from a file.
#pragma once

#include "platform/render/Canvas.h"

namespace platform {

class UiGraphic {
public:
    virtual ~UiGraphic() = default;
    // `screen` is the element's rectangle in pixels (origin top left); `pixelScale` the pixels per
    // reference unit.
    virtual void drawUi(Canvas& canvas, Rect screen, float pixelScale) const = 0;
};

} // namespace platform
