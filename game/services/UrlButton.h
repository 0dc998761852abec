// The cross-promotion button: downloads an icon and the promoted app's store identifier from the
// promotion host, shows the icon, and when pressed opens the app's store page. Hidden and not
// pressable until both downloads are in; a failed download or an icon that is not a usable picture
// keeps it so, with one line in the log.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ragride {

class UrlButton : public platform::Behaviour<UrlButton> {
public:
    static constexpr const char* kTypeName = "UrlButton";
    static void describe(platform::Describe<UrlButton>& d);

    UrlButton();

    platform::Ref<platform::Image> _img;  // the button's picture
    platform::Ref<platform::Button> _btn; // the button
    std::string s1;                       // the promoted app's store identifier, as downloaded
    std::string url;                      // where the icon is fetched; a build setting
    std::string url2;                     // where the identifier is fetched; a build setting

    // Opens "market://details?id=" followed by the identifier with the system.
    void OpenUrl();
    // The store link for an identifier: every byte of it that is not plain is percent-encoded, so
    // that downloaded text stays the identifier (a trailing line break is kept, as "%0A").
    static std::string storeLink(std::string_view identifier);

    void onSetUp() override;

private:
    platform::Sequence Download();
};

} // namespace ragride
