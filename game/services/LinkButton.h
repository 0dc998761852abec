// A button that opens an address set in the scene with the system.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ragride {

class LinkButton : public platform::Behaviour<LinkButton> {
public:
    static constexpr const char* kTypeName = "LinkButton";
    static void describe(platform::Describe<LinkButton>& d) {
        d.field("URL", &LinkButton::URL).operation("OnClick", &LinkButton::OnClick);
    }

    std::string URL; // the address to open

    void OnClick();
};

} // namespace ragride
