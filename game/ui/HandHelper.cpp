/*
 * Switches between two states by a stored flag: hand and text up with `gaz` hidden, or the
 * reverse. Set-up picks the state, and HideHelper moves to the second one and stores 1, so that
 * the next set-up starts there. AddStick hands the hand's place in the world to the scene's
 * CreateStickman.
 */
#include "game/ui/HandHelper.h"

#include "game/Prefs.h"
#include "game/ui/CreateStickman.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

namespace ragride {

void HandHelper::describe(platform::Describe<HandHelper>& d) {
    d.field("_hide", &HandHelper::_hide)
        .field("_create", &HandHelper::_create)
        .field("text", &HandHelper::text)
        .field("gaz", &HandHelper::gaz)
        .operation("AddStick", &HandHelper::AddStick)
        .operation("HideHelper", &HandHelper::HideHelper);
}

void HandHelper::onSetUp() {
    if (gaz) gaz->setActive(false);
    auto& store = prefs(*this);
    // Without the key `_hide` keeps the value it already had, which also decides the test below.
    if (store.hasKey(keys::handHintDismissed)) _hide = store.getInt(keys::handHintDismissed);
    if (_hide == 1) {
        if (text) text->setActive(false);
        if (gaz) gaz->setActive(true);
        object().setActive(false);
    }
    _create = scene().findFirst<CreateStickman>();
}

platform::Vec3 HandHelper::worldUnderHand() const {
    // The hand is an element of the interface: its place is the point of the world it is drawn over.
    auto* rect = get<platform::UiRect>();
    auto* camera = platform::Camera::main(scene());
    // Lacking a rectangle or a main camera, the object's own position stands in for the projected
    // one.
    if (!rect || !camera) return object().position();
    return camera->screenToWorld(rect->screenRect().center());
}

void HandHelper::AddStick() {
    if (_create) _create->AddStickHelper(worldUnderHand());
}

void HandHelper::HideHelper() {
    object().setActive(false);
    if (text) text->setActive(false);
    if (gaz) gaz->setActive(true);
    prefs(*this).setInt(keys::handHintDismissed, 1);
}

} // namespace ragride
