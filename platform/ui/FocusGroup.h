// A menu panel that takes the keyboard and the gamepad while it is shown: the arrows (d-pad, stick)
// move the focus to the nearest control in that direction, Tab and Shift+Tab go through them in
// order, Enter or Space (A) presses the focused button, Left and Right change a focused slider, and
// Escape (Back, Start) clicks `cancelButton` and runs `onCancel`. The topmost group shown has the keys; the
// game under it sees no driving keys meanwhile. Without any group shown, Escape clicks a button marked
// `escapeKey`.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/ui/Button.h"

namespace platform {

class FocusGroup : public Behaviour<FocusGroup> {
public:
    static constexpr const char* kTypeName = "FocusGroup";
    static void describe(Describe<FocusGroup>& d) {
        d.field("firstSelected", &FocusGroup::firstSelected)
            .field("cancelButton", &FocusGroup::cancelButton)
            .field("onCancel", &FocusGroup::onCancel)
            .field("focusColor", &FocusGroup::focusColor)
            .field("include", &FocusGroup::include);
    }

    Ref<SceneObject> firstSelected; // focused when the group is first shown; else its first control
    Ref<Button> cancelButton;       // Escape clicks it ("Back", "Resume"), as well as running `onCancel`
    std::vector<OperationCall> onCancel;
    Color focusColor = Color::rgb(0x222428); // the ring around the focused control
    // Controls outside the panel that its keys reach too, such as a button beside it at the screen's edge.
    std::vector<Ref<SceneObject>> include;

    // Whether the object is one of the group's: inside the panel or inside an included object.
    bool holds(const SceneObject* o) const;
};

inline bool FocusGroup::holds(const SceneObject* o) const {
    for (; o; o = o->parent()) {
        if (o == &object()) return true;
        for (auto& extra : include) {
            if (extra.get() == o) return true;
        }
    }
    return false;
}

} // namespace platform
