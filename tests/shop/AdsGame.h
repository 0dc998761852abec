// A headless game with the advertising stand-in attached as the game has it, quick to load and with
// short videos, and a store in memory; the log's plain and error lines are kept for the tests.
#pragma once

#include <string>
#include <vector>

#include "game/services/Ads.h"
#include "game/services/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/runtime/AdsStage.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

inline platform::AdsSdkSettings quickAds(platform::AdsBehaviour behaviour = platform::AdsBehaviour::Normal) {
    return {behaviour, 0.1, 0.5};
}

struct AdsGame : GameFixture {
    platform::AdsSdk sdk;
    std::vector<std::string> lines;
    std::vector<std::string> errors;

    explicit AdsGame(platform::AdsSdkSettings settings = quickAds()) : sdk(settings) {
        platform::attachAds(engine, loop, sdk, nullptr);
        engine.log().setSink([this](platform::LogLevel level, std::string_view line) {
            (level == platform::LogLevel::Error ? errors : lines).emplace_back(line);
        });
    }
    ~AdsGame() { engine.shutdown(); }

    ragride::Ads& facade() {
        auto& ads = scene().createObject("Ads").add<ragride::Ads>();
        frames(1);
        return ads;
    }
    // Frames until a video is loaded, for at most two seconds.
    bool untilReady() {
        for (int i = 0; i < 120; ++i) {
            if (sdk.isRewardedAdReady(ragride::build::rewardedAdUnitId)) return true;
            frames(1);
        }
        return false;
    }
    // The video plays to its end, then the player closes it.
    void watch() {
        frames(40);
        sdk.closeVideo();
        frames(1);
    }
};

} // namespace testing_support
