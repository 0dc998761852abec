// Shrinks a button to 0.95 of its size while it is held, as a press shows on a phone.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace ragride {

class ButtonEffect : public platform::Behaviour<ButtonEffect> {
public:
    static constexpr const char* kTypeName = "ButtonEffect";
    static void describe(platform::Describe<ButtonEffect>& d);

    platform::Ref<platform::UiRect> r_tform;

    void onPointerDown();
    void onPointerUp();
    void onSetUp() override;
};

} // namespace ragride
