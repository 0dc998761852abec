// The tank's gun ("panzer"): the action button fires one bullet along the gun's facing, with a shot
// sound and a muzzle flash, then the gun needs 1 s of game time to reload; the HUD's fire button fills
// up as it does. Sits on the gun's muzzle object, which also carries the shot's audio source.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace ragride {

class Panzer : public platform::Behaviour<Panzer> {
public:
    static constexpr const char* kTypeName = "Panzer";
    static void describe(platform::Describe<Panzer>& d);

    platform::Ref<platform::Image> _img_fire; // the fire button's picture, filled while reloading
    float timer = 1; // game seconds since the last shot, counting up to just past 1; ready at 1
    platform::Ref<platform::AudioSource> _audio;

    void onSetUp() override;
    void onFrame(float frameTime) override;

    static constexpr float kReloadSeconds = 1;

private:
    void Fire();
};

} // namespace ragride
