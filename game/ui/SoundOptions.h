// The mute toggle: sound on or off ("sound" 0 or 1) for the whole game at once, with a picture for
// each state.
#pragma once

#include <string>

#include "game/ui/VectorIcon.h"
#include "platform/core/Component.h"

namespace ragride {

class SoundOptions : public platform::Behaviour<SoundOptions> {
public:
    static constexpr const char* kTypeName = "SoundOptions";
    static void describe(platform::Describe<SoundOptions>& d);

    std::string _spOn = "sound-on";   // the picture for sound on
    std::string _spOff = "sound-off"; // the picture for sound off
    int mute = 0;                     // 0 sound on, 1 muted
    platform::Ref<VectorIcon> img;    // shows one of the two pictures

    void ChangeSound();
    void onSetUp() override;

private:
    void show();
};

} // namespace ragride
