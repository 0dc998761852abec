// The advertising facade: starts the advertising SDK with the player's stored consent, keeps one
// rewarded video loaded and shows it on request, running the caller's reward when the SDK reports
// the reward earned. One per running game: it survives scene loads, and a second one removes itself.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdsSdk.h"

namespace ragride {

class Ads : public platform::Behaviour<Ads> {
public:
    static constexpr const char* kTypeName = "Ads";
    static void describe(platform::Describe<Ads>& d);

    // The facade that `Instance` hands out.
    static platform::Ref<Ads> instance;

    bool consentValue = false;                   // the player's stored advertising consent
    std::function<void()> rewardedVideoCallback; // the reward of the video being shown
    std::string currentPlacement;                // the placement label of the last request
    // A build setting: not a described field, so that no scene file, dump or recording holds it.
    std::string rewardedAdUnitId;

    Ads();

    // The facade: the one known, else the scene's, else a new object "Ads" made for it.
    static Ads& Instance(platform::Scene& scene);

    // Shows the loaded rewarded video, when there is one, and runs `callback` once it is earned.
    void ShowRewardedVideo(const std::string& placement, std::function<void()> callback);
    void LoadRewardedAd();
    void InitializeRewardedAds();

    // The SDK's events.
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::AdsSdk::Reward& reward);

    void onCreate() override;
    void onSetUp() override;

private:
    platform::AdsSdk* sdk() const;

    bool leaving_ = false; // a second facade, gone at the end of its first frame
};

} // namespace ragride
