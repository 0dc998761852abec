// The preferences keys of the game and the store they live in. Each component reads the keys it needs
// when it is created or set up, and writes a key at the moment its value changes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferencesStore.h"

namespace ragride::keys {
inline constexpr const char* totalScore = "totalScore";
inline constexpr const char* curLevel = "curLevel";
inline constexpr const char* curPlayer = "curPlayer";
inline constexpr const char* curPose = "curPose";
inline constexpr const char* sliderSlowMo = "sliderSlowMo";
inline constexpr const char* sliderCam = "sliderCam";
inline constexpr const char* sound = "sound";
inline constexpr const char* blood = "Blood";
inline constexpr const char* zapusk = "zapusk";
inline constexpr const char* style = "style";
inline constexpr const char* openIcon = "open_icon";
inline constexpr const char* helper = "helper";
inline constexpr const char* language = "SLanguageL";
inline constexpr const char* consentValue = "consentValue";
// The language the player picked on the settings screen ("RU" or "EN"); absent until then, and the
// system's language is used.
inline constexpr const char* playerLanguage = "playerLanguage";
} // namespace ragride::keys

namespace ragride {

inline platform::PreferencesStore& prefs(const platform::Component& c) {
    return c.engine().get<platform::PreferencesStore>();
}

} // namespace ragride
