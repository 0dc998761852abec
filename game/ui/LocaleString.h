// Puts the word for `Key` in the current language on the first text label of its object or its
// children, once at set-up and again whenever it is asked to.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ragride {

class LocaleString : public platform::Behaviour<LocaleString> {
public:
    static constexpr const char* kTypeName = "LocaleString";
    static void describe(platform::Describe<LocaleString>& d);

    std::string Key;

    // A key the language file lacks leaves the label's text as it is, with one log line.
    void RefreshString();
    void onSetUp() override;
};

} // namespace ragride
