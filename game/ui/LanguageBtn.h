// The settings screen's language button: switches to the next language of the scene's language
// manager and renames every label.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class LanguageBtn : public platform::Behaviour<LanguageBtn> {
public:
    static constexpr const char* kTypeName = "LanguageBtn";
    static void describe(platform::Describe<LanguageBtn>& d);

    void NextLanguage();
};

} // namespace ragride
