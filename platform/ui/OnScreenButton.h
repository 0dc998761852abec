// An on-screen control that holds one of the input's named buttons ("Jump", "Brake", "Boom",
// "Turn", "Create") while a touch or the mouse is down on it. Sliding a finger onto it holds it too,
// as thumbs move between gas and brake. It lights its Image up (`heldColor`) while held.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {

class OnScreenButton : public Behaviour<OnScreenButton> {
public:
    static constexpr const char* kTypeName = "OnScreenButton";
    static void describe(Describe<OnScreenButton>& d) {
        d.field("button", &OnScreenButton::button).field("heldColor", &OnScreenButton::heldColor);
    }

    std::string button = "Jump";
    Color heldColor{1, 1, 1, 0.45f};

    bool held() const { return held_; }

private:
    friend class UiSystem;
    bool held_ = false;
};

} // namespace platform
