// The creation mode's one-time tutorial: a hand over the play area that drops demonstration sticks,
// with its text, until the player dismisses it; once dismissed ("helper" stored) it never shows again.
// While it is up the object `gaz` stays hidden.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class CreateStickman;

class HandHelper : public platform::Behaviour<HandHelper> {
public:
    static constexpr const char* kTypeName = "HandHelper";
    static void describe(platform::Describe<HandHelper>& d);

    int _hide = 0;                             // 1: dismissed in an earlier run (from "helper")
    platform::Ref<CreateStickman> _create;     // the scene's creation mode
    platform::Ref<platform::SceneObject> text; // the tutorial text
    platform::Ref<platform::SceneObject> gaz;  // hidden while the tutorial is up

    // Drops a demonstration stick under the hand.
    void AddStick();
    // Dismisses the tutorial for good.
    void HideHelper();

    void onSetUp() override;

private:
    platform::Vec3 worldUnderHand() const;
};

} // namespace ragride
