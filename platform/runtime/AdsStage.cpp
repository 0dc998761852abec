/*
 * Chains the ads' delivery behind whatever deliverAnswers stage is already set, so attach it after
 * the services that must deliver first.
 */
#include "platform/runtime/AdsStage.h"

namespace platform {

void attachAds(Engine& engine, FrameLoop& loop, AdsSdk& ads, UiSystem* ui) {
    engine.provide(ads);
    // After whatever other services deliver.
    loop.stages().deliverAnswers = [&engine, &ads, before = std::move(loop.stages().deliverAnswers)] {
        if (before) before();
        ads.deliver(engine.time().realFrameTime);
    };
    if (ui) ui->addCover(ads);
}

} // namespace platform
