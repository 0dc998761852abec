// A pressable control. A pointer that goes down on it presses it; going up releases it, and a
// release over it clicks it, as long as it is interactable. Scene files bind operations to the
// press, release and click (`onPress`, `onRelease`, `onClick`); code attaches handlers it can remove.
// While pressed or not interactable it tints its target image (the Image on its object by default).
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/ui/HandlerList.h"
#include "platform/ui/Image.h"

namespace platform {

class Button : public Behaviour<Button> {
public:
    static constexpr const char* kTypeName = "Button";
    static void describe(Describe<Button>& d) {
        d.field("interactable", &Button::interactable)
            .field("targetGraphic", &Button::targetGraphic)
            .field("normalColor", &Button::normalColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("onClick", &Button::onClick)
            .field("onPress", &Button::onPress)
            .field("onRelease", &Button::onRelease)
            .field("escapeKey", &Button::escapeKey)
            .field("submitKey", &Button::submitKey);
    }

    bool interactable = true;
    Ref<Image> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<OperationCall> onClick;
    std::vector<OperationCall> onPress;
    std::vector<OperationCall> onRelease;
    bool escapeKey = false; // Escape clicks it while it is shown and no menu has the keys (pause)
    bool submitKey = false; // Enter clicks it while it is shown and no menu has the keys (a hint's "Got it")

    HandlerList<> clicked;
    HandlerList<> pressedDown;
    HandlerList<> released;

    bool isPressed() const { return pressCount_ > 0; }
    Color tint() const;
    Image* target() const;

    // Clicks it as a pointer would, when it is interactable.
    void click();
    // A pointer went down on it / went up (over it or elsewhere).
    void pointerDown();
    void pointerUp(bool over);

private:
    int pressCount_ = 0; // pointers holding it down
};

} // namespace platform
