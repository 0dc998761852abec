// The root of a user-interface tree. Its elements are laid out on a reference resolution that is
// scaled to the screen: a `match` of 0 follows the width, 1 the height, between them a blend.
// Canvases draw over the world by `sortingOrder`, elements within one in hierarchy order.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class UiCanvas : public Behaviour<UiCanvas> {
public:
    static constexpr const char* kTypeName = "UiCanvas";
    static void describe(Describe<UiCanvas>& d) {
        d.field("referenceWidth", &UiCanvas::referenceWidth)
            .field("referenceHeight", &UiCanvas::referenceHeight)
            .field("match", &UiCanvas::match)
            .field("sortingOrder", &UiCanvas::sortingOrder);
    }

    float referenceWidth = 1280;
    float referenceHeight = 720;
    float match = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per reference unit on a screen of this size.
    float scaleFor(Vec2 screen) const;
};

} // namespace platform
