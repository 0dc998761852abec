// The shop's confirmation panel, one per scene with lock buttons: the panel whose first text asks
// "Buy?" or "Watch video?", its OK button (which each lock hands its own purchase) and its cancel
// button (which the scene binds to close the panel), and the click sound.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace ragride {

class BuyLevel : public platform::Behaviour<BuyLevel> {
public:
    static constexpr const char* kTypeName = "BuyLevel";
    static void describe(platform::Describe<BuyLevel>& d);

    platform::Ref<platform::Button> _okBuy;
    platform::Ref<platform::Button> _noBuy;
    platform::Ref<platform::SceneObject> _panelBuy;
    platform::Ref<platform::AudioSource> _audio;
    std::string _clip = "click"; // a clip of the scene's sound library

    void PlayClickSound();
    // Cancel: nothing to undo, the scene closes the panel.
    void ButtonNo();

    void onSetUp() override;
};

} // namespace ragride
