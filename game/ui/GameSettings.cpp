/*
 * Carries two preferences between the store and two sliders. Set-up pulls the stored values into
 * the fields and from there onto the sliders; the Change operations go the other way, from slider
 * to field to store. After set-up both keys exist in the store.
 */
#include "game/ui/GameSettings.h"

#include "game/Prefs.h"

namespace ragride {

void GameSettings::describe(platform::Describe<GameSettings>& d) {
    d.field("_camZoom", &GameSettings::_camZoom)
        .field("_slowMo", &GameSettings::_slowMo)
        .field("_sliderCam", &GameSettings::_sliderCam)
        .field("_sliderSlowMo", &GameSettings::_sliderSlowMo)
        .operation("ChangeCamZoom", &GameSettings::ChangeCamZoom)
        .operation("ChangeSlowMo", &GameSettings::ChangeSlowMo);
}

void GameSettings::onSetUp() {
    auto& store = prefs(*this);
    if (store.hasKey(keys::cameraZoom)) {
        _camZoom = store.getFloat(keys::cameraZoom);
    } else {
        // The default is stored as well as used, so the key exists from the first run even if the
        // slider is never moved.
        _camZoom = 17;
        store.setFloat(keys::cameraZoom, 17);
    }
    if (store.hasKey(keys::slowMotionStrength)) {
        _slowMo = store.getFloat(keys::slowMotionStrength);
    } else {
        _slowMo = 1.7f;
        store.setFloat(keys::slowMotionStrength, 1.7f);
    }
    // Showing the stored values is not a change: nothing is written back.
    if (_sliderCam) _sliderCam->setValueWithoutNotify(_camZoom);
    if (_sliderSlowMo) _sliderSlowMo->setValueWithoutNotify(_slowMo);
}

// The slider's value is taken as it stands, with no clamping here. Without a slider neither the
// field nor the store changes.
void GameSettings::ChangeCamZoom() {
    if (!_sliderCam) return;
    _camZoom = _sliderCam->value;
    prefs(*this).setFloat(keys::cameraZoom, _camZoom);
}

void GameSettings::ChangeSlowMo() {
    if (!_sliderSlowMo) return;
    _slowMo = _sliderSlowMo->value;
    prefs(*this).setFloat(keys::slowMotionStrength, _slowMo);
}

} // namespace ragride
