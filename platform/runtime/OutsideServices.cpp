/*
 * Provides the services to the engine and queues HTTP, then social answers behind any
 * deliverAnswers stage already set; that stage keeps this object's address.
 */
#include "platform/runtime/OutsideServices.h"

namespace platform {

void OutsideServices::attach(Engine& engine, FrameLoop& loop) {
    engine.provide(http);
    engine.provide(opener);
    opener.setLog(&engine.log());
    engine.provide(social);
    engine.provide(attribution);
    loop.stages().deliverAnswers = [this, before = std::move(loop.stages().deliverAnswers)] {
        if (before) before();
        http.deliver();
        social.deliver();
    };
}

} // namespace platform
