/*
 * Restores the stored mute state at set-up and flips it in ChangeSound; both then go through
 * show(), which puts the state on the picture and the global volume.
 */
#include "game/ui/SoundOptions.h"

#include "game/Prefs.h"
#include "platform/audio/AudioMixer.h"

namespace ragride {

void SoundOptions::describe(platform::Describe<SoundOptions>& d) {
    d.field("_spOn", &SoundOptions::_spOn)
        .field("_spOff", &SoundOptions::_spOff)
        .field("mute", &SoundOptions::mute)
        .field("img", &SoundOptions::img)
        .operation("ChangeSound", &SoundOptions::ChangeSound);
}

void SoundOptions::onSetUp() {
    // With nothing stored, mute keeps the value it already has; show() runs either way, so picture
    // and volume agree from the start.
    if (prefs(*this).hasKey(keys::soundOff)) mute = prefs(*this).getInt(keys::soundOff);
    show();
}

void SoundOptions::ChangeSound() {
    mute = 1 - mute;
    show();
    prefs(*this).setInt(keys::soundOff, mute);
}

void SoundOptions::show() {
    // Another stored value shows nothing and leaves the volume as it is.
    if (mute != 0 && mute != 1) return;
    if (img) img->icon = mute == 0 ? _spOn : _spOff;
    if (auto* mixer = engine().find<platform::AudioMixer>()) mixer->setGlobalVolume(mute == 0 ? 1.0f : 0.0f);
}

} // namespace ragride
