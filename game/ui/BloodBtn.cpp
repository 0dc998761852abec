/*
 * Keeps one flag, which set-up loads from the store and a press flips; show() copies it to the
 * label and the bank, so both follow each change.
 */
#include "game/ui/BloodBtn.h"

#include "game/Prefs.h"
#include "game/scoring/GameController.h"
#include "platform/core/Scene.h"

namespace ragride {

void BloodBtn::describe(platform::Describe<BloodBtn>& d) {
    d.field("slowMo", &BloodBtn::slowMo)
        .field("_txt", &BloodBtn::_txt)
        .field("_gController", &BloodBtn::_gController)
        .operation("ChangeSlowMo", &BloodBtn::ChangeSlowMo);
}

void BloodBtn::onSetUp() {
    _txt = object().componentInChildren<platform::Text>(true);
    _gController = scene().findFirst<GameController>();
    if (prefs(*this).hasKey(keys::blood)) {
        int stored = prefs(*this).getInt(keys::blood);
        // A stored value other than 0 or 1 leaves the flag as it was.
        if (stored == 0) slowMo = false;
        if (stored == 1) slowMo = true;
    }
    // Needed without a stored value too, so that label and bank start out matching the flag.
    show();
}

void BloodBtn::ChangeSlowMo() {
    slowMo = !slowMo;
    show();
    prefs(*this).setInt(keys::blood, slowMo ? 1 : 0);
}

void BloodBtn::show() {
    if (_txt) _txt->text = slowMo ? "on" : "off";
    if (_gController) _gController->onBlood = slowMo;
}

} // namespace ragride
