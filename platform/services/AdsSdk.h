// Stand-in for the advertising SDK, with the calls the game makes on it: the user's consent, the
// initialised event, the SDK key, initialising, the seven rewarded-video events, load, is-ready and
// show. It sends nothing anywhere. A load is ready after a short delay of real time; a shown "video"
// covers the screen with a countdown and a close button. Closing it reports the reward, when the
// countdown had run out, then the hidden event: closing early earns nothing. Events wait until
// `deliver`, which the frame loop calls at the start of every frame, so the game gets them on its own
// thread. `AdsBehaviour` makes loads fail, never finish, shows fail or every call throw, so that each
// path of the game's side can be tried.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ScreenCover.h"

namespace platform {

enum class AdsBehaviour {
    Normal,       // loads are ready after `loadSeconds`
    LoadFails,    // every load reports a failure after `loadSeconds`
    NeverReady,   // loads never finish
    DisplayFails, // loads work, every show reports a failure to display
    Broken,       // asking whether one is ready, and showing, throw
};

// "ready", "fail-load", "never-ready", "fail-show", "broken"; empty when unknown.
std::optional<AdsBehaviour> adsBehaviourByName(std::string_view name);
const char* adsBehaviourName(AdsBehaviour behaviour);

struct AdsSdkSettings {
    AdsBehaviour behaviour = AdsBehaviour::Normal;
    double loadSeconds = 1.5;  // real seconds from a load request to ready
    double videoSeconds = 5.0; // real seconds of video before the reward
};

class AdsSdk : public ScreenCover {
public:
    using UnitHandler = std::function<void(const std::string& adUnitId)>;
    using ErrorHandler = std::function<void(const std::string& adUnitId, int errorCode)>;
    struct Reward {
        std::string label;
        int amount = 0;
    };
    using RewardHandler = std::function<void(const std::string& adUnitId, const Reward& reward)>;

    // Error codes of the failure events.
    static constexpr int kNoFill = 204;        // no advertisement to load
    static constexpr int kInvalidKey = 401;    // the SDK key is not 86 letters, digits or underscores
    static constexpr int kNotInitialised = -1; // a load before `initializeSdk`
    static constexpr int kNotReady = -2;       // a show with nothing loaded
    static constexpr int kDisplayFailed = -23; // the video could not be shown

    explicit AdsSdk(AdsSdkSettings settings = {}) : settings_(settings) {}

    // The game's calls.
    void setHasUserConsent(bool consent);
    void setSdkInitializedHandler(std::function<void()> handler);
    // The key is kept for the SDK's own use: nothing reads it back, logs or shows it.
    void setSdkKey(std::string key);
    void initializeSdk();
    void addRewardedLoadedHandler(UnitHandler handler);
    void addRewardedLoadFailedHandler(ErrorHandler handler);
    void addRewardedDisplayFailedHandler(ErrorHandler handler);
    void addRewardedDisplayedHandler(UnitHandler handler);
    void addRewardedClickedHandler(UnitHandler handler);
    void addRewardedHiddenHandler(UnitHandler handler);
    void addRewardedRewardHandler(RewardHandler handler);
    void loadRewardedAd(const std::string& adUnitId);
    // Throws std::runtime_error when `Broken`.
    bool isRewardedAdReady(const std::string& adUnitId) const;
    // Throws std::runtime_error when `Broken`.
    void showRewardedAd(const std::string& adUnitId);

    // Advances the SDK's clock by this frame's real seconds and hands over the events due.
    void deliver(float realSeconds);

    // The video on the screen.
    bool covering() const override { return video_.has_value(); }
    void takeInput(const InputFrame& frame, Vec2 screen) override;
    void draw(Canvas& canvas) const override;
    // What the video's controls do: close it (the hidden event), or tap the advertisement itself.
    void closeVideo();
    void clickVideo();
    // Seconds of video left before the reward; 0 once it is earned or when none is showing.
    double secondsLeft() const;

    // What the game told it, for tests: the names of the calls in the order made (never their values),
    // the consent given, and whether the key it was given has the key's form.
    const std::vector<std::string>& calls() const { return calls_; }
    std::optional<bool> consent() const { return consent_; }
    bool keyAccepted() const;
    bool initialised() const { return initialised_; }

    AdsSdkSettings& settings() { return settings_; }

private:
    enum class UnitState { Loading, Loaded };
    struct Unit {
        UnitState state = UnitState::Loading;
        double readyAt = 0; // on the SDK's clock; never when the load never finishes
    };
    struct Video {
        std::string adUnitId;
        double left = 0; // seconds of video before the reward
        bool rewarded = false;
        double shownFor = 0; // drives the stand-in picture
    };
    struct Layout {
        Vec2 closeCentre;
        float closeRadius = 0;
        float scale = 1;
    };

    void call(const char* name) { calls_.emplace_back(name); }
    void queue(std::function<void()> event) { events_.push_back(std::move(event)); }
    void fail(const std::vector<ErrorHandler>& handlers, const std::string& adUnitId, int code);
    void notify(const std::vector<UnitHandler>& handlers, const std::string& adUnitId);
    void throwIfBroken(const char* doing) const;
    static Layout layoutFor(Vec2 screen);

    AdsSdkSettings settings_;
    double clock_ = 0;
    std::vector<std::string> calls_;
    std::optional<bool> consent_;
    std::string key_;
    bool initialiseAsked_ = false;
    bool initialised_ = false;
    std::function<void()> onInitialised_;
    std::vector<UnitHandler> loaded_, displayed_, clicked_, hidden_;
    std::vector<ErrorHandler> loadFailed_, displayFailed_;
    std::vector<RewardHandler> rewarded_;
    std::map<std::string, Unit> units_;
    std::optional<Video> video_;
    std::deque<std::function<void()>> events_;
};

} // namespace platform
