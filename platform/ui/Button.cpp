/*
 * Reports presses, releases and clicks, first to the operations the scene binds, then to the
 * handlers code attached.
 */
#include "platform/ui/Button.h"

namespace platform {

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

Image* Button::target() const {
    if (Image* t = targetGraphic.get()) return t;
    return get<Image>();
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    invokeAll(onClick);
    clicked.call();
}

void Button::pointerDown() {
    if (!interactable) return;
    ++pressCount_;
    invokeAll(onPress);
    pressedDown.call();
}

void Button::pointerUp(bool over) {
    // With no press counted, as after a refused pointerDown, nothing is released or clicked.
    if (pressCount_ == 0) return;
    --pressCount_;
    invokeAll(onRelease);
    released.call();
    if (over) click();
}

} // namespace platform
