// Starts the social-network SDK when the launch scene is created and reports each app activation to
// it; stays for the whole run. While the SDK's own screen covers the game, the game stands still.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class SocialSdkStarter : public platform::Behaviour<SocialSdkStarter> {
public:
    static constexpr const char* kTypeName = "SocialSdkStarter";
    static void describe(platform::Describe<SocialSdkStarter>&) {}

    void onCreate() override;

    // Called by the SDK when its initialisation has finished.
    void InitCallback();
    // Called by the SDK when its screen goes away (true) or comes over the game (false).
    void visibilityChanged(bool isGameShown);
};

} // namespace ragride
