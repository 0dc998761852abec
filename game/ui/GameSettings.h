// The settings screen's two sliders: camera zoom ("sliderCam") and slow-motion strength
// ("sliderSlowMo"). Each change is stored at once; the camera and the level-run manager read the
// values when the next level run loads.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Slider.h"

namespace ragride {

class GameSettings : public platform::Behaviour<GameSettings> {
public:
    static constexpr const char* kTypeName = "GameSettings";
    static void describe(platform::Describe<GameSettings>& d);

    float _camZoom = 17;  // camera zoom setting
    float _slowMo = 1.7f; // slow-motion strength
    platform::Ref<platform::Slider> _sliderCam;
    platform::Ref<platform::Slider> _sliderSlowMo;

    void ChangeCamZoom();
    void ChangeSlowMo();

    void onSetUp() override;
};

} // namespace ragride
