// The result table's button that doubles the finished run's score for a rewarded video: the doubled
// score is added to the total, which already holds the run once.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace ragride {

class GameController;

class RewardedDouble : public platform::Behaviour<RewardedDouble> {
public:
    static constexpr const char* kTypeName = "RewardedDouble";
    static void describe(platform::Describe<RewardedDouble>& d);

    platform::Ref<platform::Text> txt_score; // the doubled score the video would give
    std::function<void()> callbackReward;    // RewardToWatch

    void ShowRewarded_video();
    void RewardToWatch();

    void onSetUp() override;
    void onFrame(float frameTime) override;

private:
    platform::Ref<GameController> bank_;
};

} // namespace ragride
