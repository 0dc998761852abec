// A button that returns to the main menu.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class lvlButton : public platform::Behaviour<lvlButton> {
public:
    static constexpr const char* kTypeName = "lvlButton";
    static void describe(platform::Describe<lvlButton>& d);

    // Loads the menu scene.
    void LoadLevel();
};

} // namespace ragride
