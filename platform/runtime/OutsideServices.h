// The outside world as a run sees it: the HTTP client, the system's opener and the stand-ins for the
// social-network and attribution SDKs, provided to the engine together, with their answers handed to
// the game at the start of every frame. Declare it before the engine, so that it outlives the scene.
#pragma once

#include "platform/core/Engine.h"
#include "platform/net/Http.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/SystemOpener.h"

namespace platform {

struct OutsideServices {
    explicit OutsideServices(HttpSettings httpSettings = {}) : http(httpSettings) {}

    Http http;
    SystemOpener opener;
    SocialSdk social;
    AttributionSdk attribution;

    void attach(Engine& engine, FrameLoop& loop);
};

} // namespace platform
