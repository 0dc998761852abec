/*
 * Set-up and each return from the background share one connect step, which looks the SDK up anew
 * and does nothing when the engine has none.
 */
#include "game/services/AttributionStarter.h"

#include "game/services/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/services/AttributionSdk.h"

namespace ragride {

void AttributionStarter::onSetUp() {
    connect();
    scene().keepOnLoad(object());
}

void AttributionStarter::onApplicationPause(bool paused) {
    // Going into the background does nothing.
    if (!paused) connect();
}

void AttributionStarter::connect() {
    if (auto* sdk = engine().find<platform::AttributionSdk>())
        sdk->getInstance(build::attributionKey).connect();
}

} // namespace ragride
