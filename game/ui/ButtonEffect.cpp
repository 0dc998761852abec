#include "game/ui/ButtonEffect.h"

#include "platform/ui/Button.h"

namespace ragride {

void ButtonEffect::describe(platform::Describe<ButtonEffect>& d) {
    d.field("r_tform", &ButtonEffect::r_tform)
        .operation("onPointerDown", &ButtonEffect::onPointerDown)
        .operation("onPointerUp", &ButtonEffect::onPointerUp);
}

void ButtonEffect::onSetUp() {
    r_tform = get<platform::UiRect>();
    // The button on the same object presses and releases it, so a scene needs no wiring for it.
    if (auto* button = get<platform::Button>()) {
        platform::Ref<ButtonEffect> self = this;
        button->pressedDown.add([self] {
            if (self) self->onPointerDown();
        });
        button->released.add([self] {
            if (self) self->onPointerUp();
        });
    }
}

void ButtonEffect::onPointerDown() {
    if (r_tform) r_tform->setLocalScale(0.95f);
}

void ButtonEffect::onPointerUp() {
    if (r_tform) r_tform->setLocalScale(1);
}

} // namespace ragride
