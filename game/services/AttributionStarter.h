// Connects the install-attribution SDK at launch and again whenever the app comes back from the
// background; stays for the whole run. The SDK's key is a build setting.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class AttributionStarter : public platform::Behaviour<AttributionStarter> {
public:
    static constexpr const char* kTypeName = "AttributionStarter";
    static void describe(platform::Describe<AttributionStarter>&) {}

    void onSetUp() override;
    void onApplicationPause(bool paused) override;

private:
    void connect();
};

} // namespace ragride
