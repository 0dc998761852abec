// The button that offers 500 points for a rewarded video. It goes away once the player drives.
#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace ragride {

class IGameManager;

class RewardedBtn : public platform::Behaviour<RewardedBtn> {
public:
    static constexpr const char* kTypeName = "RewardedBtn";
    static void describe(platform::Describe<RewardedBtn>& d);

    // The points a watched video adds to the total.
    static constexpr int kReward = 500;

    platform::Ref<platform::SceneObject> _txt_rewarded; // the notice shown after the reward
    platform::Ref<IGameManager> _gController;           // the scene's level-run manager
    std::function<void()> callbackReward;               // RewardToWatch

    void ShowRewarded_video();
    void RewardToWatch();
    void ShowTxtRewarded(bool _on);

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

} // namespace ragride
