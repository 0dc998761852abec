/*
 * Asks the ad service for a rewarded video and hands it a callback; when that runs, the reward
 * goes into the stored total, the badges recount and the notice appears. The manager found at
 * set-up is read each frame, to hide the button once a run is in play.
 */
#include "game/shop/RewardedBtn.h"

#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "game/services/Ads.h"
#include "game/shop/ShopItems.h"
#include "platform/core/Scene.h"

namespace ragride {

void RewardedBtn::describe(platform::Describe<RewardedBtn>& d) {
    d.field("_txt_rewarded", &RewardedBtn::_txt_rewarded)
        .field("_gController", &RewardedBtn::_gController)
        .operation("ShowRewarded_video", &RewardedBtn::ShowRewarded_video)
        .operation("RewardToWatch", &RewardedBtn::RewardToWatch)
        .operation("ShowTxtRewarded", &RewardedBtn::ShowTxtRewarded);
}

void RewardedBtn::onSetUp() {
    _gController = scene().findFirst<IGameManager>();
    platform::Ref<RewardedBtn> self = this;
    // Testing the reference first lets a callback that finds the component gone do nothing.
    callbackReward = [self] {
        if (self) self->RewardToWatch();
    };
}

void RewardedBtn::onFrame(float) {
    if (_gController && _gController->play) object().setActive(false);
}

void RewardedBtn::ShowRewarded_video() {
    Ads::Instance(scene()).ShowRewardedVideo("", callbackReward);
}

void RewardedBtn::RewardToWatch() {
    auto* bank = scene().findFirst<GameController>();
    if (!bank) return;
    // A total that was not stored ends the reward here, with no recount and no notice.
    if (!bank->storeTotal(saturatingAdd(bank->totalScore, kReward))) return;
    refreshBadges(scene());
    ShowTxtRewarded(true);
}

void RewardedBtn::ShowTxtRewarded(bool _on) {
    if (_txt_rewarded) _txt_rewarded->setActive(_on);
}

} // namespace ragride
