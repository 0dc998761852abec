// The preferences keys of the game and the store they live in. Each component reads the keys it needs
// when it is created or set up, and writes a key at the moment its value changes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferencesStore.h"

namespace ragride::keys {
// English names; the values are the keys as the store spells them, which stored data relies on.
// int: the banked total, the currency of the shop
inline constexpr const char* totalScore = "totalScore";
// int: the level the game scene builds
inline constexpr const char* chosenLevel = "curLevel";
// int: the vehicle the player drives
inline constexpr const char* chosenVehicle = "curPlayer";
// int: the rider's pose on the vehicle
inline constexpr const char* riderPose = "curPose";
// float: the slow-motion strength; slow motion runs at 2 minus it
inline constexpr const char* slowMotionStrength = "sliderSlowMo";
// float: the camera zoom chosen on the settings screen
inline constexpr const char* cameraZoom = "sliderCam";
// int: 0 sound on, 1 sound off
inline constexpr const char* soundOff = "sound";
// int: 1 blood effects on, 0 off
inline constexpr const char* blood = "Blood";
// int: the launch counter, 0 after the first launch and one more at each
inline constexpr const char* launchCount = "zapusk";
// int: the style picked in the menu
inline constexpr const char* menuStyle = "style";
// int: the highest creation-mode figure button unlocked
inline constexpr const char* highestFigureButton = "open_icon";
// int: 1 once the creation mode's hand hint was dismissed
inline constexpr const char* handHintDismissed = "helper";
// text: the language, "RU" or "EN"
inline constexpr const char* language = "SLanguageL";
// int: the answer to the consent question; non-zero is consent
inline constexpr const char* consentAnswer = "consentValue";
// text: the language the player picked on the settings screen ("RU" or "EN"); absent until then,
// and the system's language is used
inline constexpr const char* playerLanguage = "playerLanguage";
} // namespace ragride::keys

namespace ragride {

inline platform::PreferencesStore& prefs(const platform::Component& c) {
    return c.engine().get<platform::PreferencesStore>();
}

} // namespace ragride
