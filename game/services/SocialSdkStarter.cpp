#include "game/services/SocialSdkStarter.h"

#include "platform/core/Engine.h"
#include "platform/services/SocialSdk.h"

namespace ragride {

void SocialSdkStarter::onCreate() {
    if (auto* sdk = engine().find<platform::SocialSdk>()) {
        if (sdk->isInitialized()) {
            sdk->activateApp();
        } else {
            // The SDK may call back after this component has gone; the weak links notice.
            platform::Ref<SocialSdkStarter> self(this);
            sdk->init(
                [self] {
                    if (self) self->InitCallback();
                },
                [self](bool shown) {
                    if (self) self->visibilityChanged(shown);
                });
        }
    }
    scene().keepOnLoad(object());
}

void SocialSdkStarter::InitCallback() {
    auto* sdk = engine().find<platform::SocialSdk>();
    if (sdk && sdk->isInitialized()) {
        sdk->activateApp();
    } else {
        log().info("Failed to Initialize the social network SDK");
    }
}

void SocialSdkStarter::visibilityChanged(bool isGameShown) {
    // Overrides whatever slow motion or pause had set.
    time().setTimeScale(isGameShown ? 1.0f : 0.0f);
}

} // namespace ragride
