/*
 * Set-up passes the stored consent on, initialises the SDK, registers the event handlers and asks
 * for the first video. Showing a video parks the caller's callback in a member, and the reward
 * event runs it. The hidden and display-failed events ask for the next video. The SDK is looked up
 * at each use and may be absent, in which case requests end quietly or with a log line.
 */
#include "game/services/Ads.h"

#include <stdexcept>

#include "game/Prefs.h"
#include "game/services/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ragride {

platform::Ref<Ads> Ads::instance;

void Ads::describe(platform::Describe<Ads>& d) {
    d.field("consentValue", &Ads::consentValue).field("currentPlacement", &Ads::currentPlacement);
}

Ads::Ads() : rewardedAdUnitId(build::rewardedAdUnitId) {}

platform::AdsSdk* Ads::sdk() const {
    return engine().find<platform::AdsSdk>();
}

Ads& Ads::Instance(platform::Scene& scene) {
    // The known facade is used only if it still exists, is not leaving and sits in the very scene
    // asked for; otherwise the search below replaces it.
    if (Ads* known = instance.get();
        known && !known->leaving_ && known->inScene() && &known->scene() == &scene)
        return *known;
    if (Ads* found = scene.findFirst<Ads>(); found && !found->leaving_) {
        instance = found;
        return *found;
    }
    platform::SceneObject& object = scene.createObject("Ads");
    Ads& made = object.add<Ads>();
    // onCreate replaces only an empty or leaving instance, so a living facade of another scene is
    // replaced here.
    instance = &made;
    scene.engine().log().info("Could not locate an Ads object. Ads was generated automatically.");
    return made;
}

void Ads::onCreate() {
    // The facade of the game is the first one made; one that a later scene brings goes again.
    if (scene().findAll<Ads>().size() >= 2) {
        // The count includes this facade, so 2 means another was there first. The flag goes up
        // before the destroy call because the object lasts until the end of the frame, and onSetUp
        // and Instance must pass it over meanwhile.
        leaving_ = true;
        scene().destroy(object());
        return;
    }
    scene().keepOnLoad(object());
    if (!instance || instance->leaving_) instance = this;
}

void Ads::onSetUp() {
    if (leaving_) return;
    auto& store = prefs(*this);
    bool answered = store.hasKey(keys::consentAnswer);
    if (answered) consentValue = store.getInt(keys::consentAnswer) != 0;
    platform::AdsSdk* s = sdk();
    if (!s) {
        log().info("Ads: this run has no advertising SDK; rewarded videos are off");
        return;
    }
    // Without a stored answer the SDK is told nothing. consentValue is false both then and after a
    // refusal, so the test is on answered.
    if (answered) s->setHasUserConsent(consentValue);
    s->setSdkInitializedHandler([] {});
    s->setSdkKey(build::adsSdkKey);
    s->initializeSdk();
    InitializeRewardedAds();
}

void Ads::InitializeRewardedAds() {
    platform::AdsSdk* s = sdk();
    if (!s) return;
    // The handlers outlive nothing: once the facade is gone they do nothing.
    platform::Ref<Ads> self = this;
    s->addRewardedLoadedHandler([self](const std::string& unit) {
        if (self) self->OnRewardedAdLoadedEvent(unit);
    });
    s->addRewardedLoadFailedHandler([self](const std::string& unit, int code) {
        if (self) self->OnRewardedAdFailedEvent(unit, code);
    });
    s->addRewardedDisplayFailedHandler([self](const std::string& unit, int code) {
        if (self) self->OnRewardedAdFailedToDisplayEvent(unit, code);
    });
    s->addRewardedDisplayedHandler([self](const std::string& unit) {
        if (self) self->OnRewardedAdDisplayedEvent(unit);
    });
    s->addRewardedClickedHandler([self](const std::string& unit) {
        if (self) self->OnRewardedAdClickedEvent(unit);
    });
    s->addRewardedHiddenHandler([self](const std::string& unit) {
        if (self) self->OnRewardedAdDismissedEvent(unit);
    });
    s->addRewardedRewardHandler([self](const std::string& unit, const platform::AdsSdk::Reward& reward) {
        if (self) self->OnRewardedAdReceivedRewardEvent(unit, reward);
    });
    LoadRewardedAd();
}

void Ads::LoadRewardedAd() {
    if (platform::AdsSdk* s = sdk()) s->loadRewardedAd(rewardedAdUnitId);
}

void Ads::ShowRewardedVideo(const std::string& placement, std::function<void()> callback) {
    // Set before the checks, so it names the last request even when no video was shown; the SDK is
    // not given it.
    currentPlacement = placement;
    try {
        platform::AdsSdk* s = sdk();
        // Thrown only to reach the catch below, so a missing SDK and an exception from the SDK end
        // in the same log line.
        if (!s) throw std::runtime_error("no advertising SDK");
        // Nothing loaded: nothing happens, and the reward of the last video stays stored.
        if (!s->isRewardedAdReady(rewardedAdUnitId)) return;
        // Stored before the show call, so it is in place should the reward be reported while that
        // call is still running.
        rewardedVideoCallback = std::move(callback);
        s->showRewardedAd(rewardedAdUnitId);
    } catch (const std::exception&) {
        log().error("Failed to Show Rewarded");
    }
}

// A failed load is not retried until a video has been closed or could not be shown.
void Ads::OnRewardedAdLoadedEvent(const std::string&) {}
void Ads::OnRewardedAdFailedEvent(const std::string&, int) {}
void Ads::OnRewardedAdDisplayedEvent(const std::string&) {}
void Ads::OnRewardedAdClickedEvent(const std::string&) {}

// Asks for a replacement, so that a later request can find a video ready.
void Ads::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    LoadRewardedAd();
}

void Ads::OnRewardedAdDismissedEvent(const std::string&) {
    LoadRewardedAd();
}

void Ads::OnRewardedAdReceivedRewardEvent(const std::string&, const platform::AdsSdk::Reward&) {
    // Empty until a first video has been shown with a callback. Running it does not clear it; the
    // next video shown replaces it.
    if (!rewardedVideoCallback) return;
    // A failing reward goes no further than this line in the log; what it did before stays done.
    try {
        rewardedVideoCallback();
    } catch (const std::exception& e) {
        log().info(std::string("the reward of a rewarded video failed: ") + e.what());
    } catch (...) {
        log().info("the reward of a rewarded video failed");
    }
}

} // namespace ragride
