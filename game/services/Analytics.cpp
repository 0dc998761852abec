/*
 * Set-up fills in the level and the style's name, and only in the game scene; elsewhere both keep
 * their values.
 */
#include "game/services/Analytics.h"

#include "game/Prefs.h"

namespace ragride {

namespace {
constexpr int kGameScene = 2;
}

void Analytics::describe(platform::Describe<Analytics>& d) {
    d.field("sceneName", &Analytics::sceneName)
        .field("_level", &Analytics::_level)
        .field("_style", &Analytics::_style)
        .field("_styleName", &Analytics::_styleName)
        .operation("BuyAnimation", &Analytics::BuyAnimation)
        .operation("BuyItems", &Analytics::BuyItems)
        .operation("EventGame", &Analytics::EventGame);
}

// The stored level counts from 0, so a stored 4 is reported as level 5.
void Analytics::onSetUp() {
    if (scene().index() != kGameScene) return;
    // Read without a presence test: no stored level is level 1.
    _level = prefs(*this).getInt(keys::chosenLevel) + 1;
    // _style is only read here; a value other than 0 or 1 leaves _styleName untouched.
    if (_style == 0) _styleName = "Classic";
    if (_style == 1) _styleName = "Retro";
}

void Analytics::BuyAnimation(const std::string&) {}
void Analytics::BuyItems(const std::string&) {}
void Analytics::EventGame(const std::string&) {}

} // namespace ragride
