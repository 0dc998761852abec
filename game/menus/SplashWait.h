// The launch screen's wait: after `seconds` of game time, or at the first key, click or tap, it
// closes the screen and opens the next scene (the menu).
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class CamEffect;

class SplashWait : public platform::Behaviour<SplashWait> {
public:
    static constexpr const char* kTypeName = "SplashWait";
    static void describe(platform::Describe<SplashWait>& d);

    float seconds = 1.5f;
    int nextScene = 1;
    bool skippable = true;               // a key, click or tap goes on at once
    platform::Ref<CamEffect> _camEffect; // the fade to close with; the scene's when not set

    // Goes on to the next scene now (once).
    void Continue();

    void onSetUp() override;
    void onFrame(float frameTime) override;

private:
    platform::Sequence Wait();
    bool gone_ = false;
};

} // namespace ragride
