/*
 * Shows twice the bank's current score on the label and, when the video's callback runs, adds that
 * amount to the stored total. The bank is looked up once, at set-up; without it the label stays as
 * it is and no reward is given.
 */
#include "game/shop/RewardedDouble.h"

#include "game/scoring/GameController.h"
#include "game/services/Ads.h"
#include "game/shop/ShopItems.h"
#include "platform/core/Scene.h"

namespace ragride {

void RewardedDouble::describe(platform::Describe<RewardedDouble>& d) {
    d.field("txt_score", &RewardedDouble::txt_score)
        .operation("ShowRewarded_video", &RewardedDouble::ShowRewarded_video)
        .operation("RewardToWatch", &RewardedDouble::RewardToWatch);
}

void RewardedDouble::onSetUp() {
    bank_ = scene().findFirst<GameController>();
    platform::Ref<RewardedDouble> self = this;
    callbackReward = [self] {
        if (self) self->RewardToWatch();
    };
}

void RewardedDouble::onFrame(float) {
    if (txt_score && bank_)
        txt_score->text = std::to_string(saturatingAdd(bank_->currentScore, bank_->currentScore));
}

void RewardedDouble::ShowRewarded_video() {
    Ads::Instance(scene()).ShowRewardedVideo("", callbackReward);
}

void RewardedDouble::RewardToWatch() {
    if (!bank_) return;
    // A run of 300 with a total of 1000 gives a doubled score of 600 and a stored total of 1600.
    int doubled = saturatingAdd(bank_->currentScore, bank_->currentScore);
    if (!bank_->storeTotal(saturatingAdd(bank_->totalScore, doubled))) return;
    // Changed only after the total is stored, so a refused store leaves the run's score as it was.
    bank_->currentScore = doubled;
    // The bigger total may afford an item now, as the +500 reward's does.
    refreshBadges(scene());
    object().setActive(false);
}

} // namespace ragride
