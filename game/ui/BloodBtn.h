// The blood toggle: blood effects on or off ("Blood" 1 or 0), shown as "on" or "off" on its label
// and handed to the scene's score bank at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace ragride {

class GameController;

class BloodBtn : public platform::Behaviour<BloodBtn> {
public:
    static constexpr const char* kTypeName = "BloodBtn";
    static void describe(platform::Describe<BloodBtn>& d);

    bool slowMo = true; // the blood setting (the name is the design's)
    platform::Ref<platform::Text> _txt;
    platform::Ref<GameController> _gController;

    // Toggles the blood setting (the name is the design's).
    void ChangeSlowMo();
    void onSetUp() override;

private:
    void show();
};

} // namespace ragride
