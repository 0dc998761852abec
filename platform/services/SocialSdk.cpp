/*
 * Holds both callbacks from init on; deliver settles the outcome before calling back, so the init
 * callback, which gets no argument, can read it from isInitialized.
 */
#include "platform/services/SocialSdk.h"

namespace platform {

void SocialSdk::init(InitCallback onInitialized, VisibilityCallback onVisibility) {
    onInitialized_ = std::move(onInitialized);
    onVisibility_ = std::move(onVisibility);
    initPending_ = true;
}

void SocialSdk::deliver() {
    if (!initPending_) return;
    initPending_ = false;
    initialized_ = !failInit;
    if (onInitialized_) onInitialized_();
}

void SocialSdk::coverScreen(bool covered) {
    if (onVisibility_) onVisibility_(!covered);
}

} // namespace platform
