/*
 * Plays the part of a rewarded-video service inside the process. The game's calls change `units_`
 * and `video_`, and their outcomes are queued in `events_` as closures. `deliver` drives
 * everything that takes time: it advances the clock, finishes loads, counts the video down, then
 * runs the queued events, so no handler runs inside the game call that caused it. A unit goes from
 * absent to loading to loaded and leaves the map when shown, so every show needs a fresh load.
 * While `video_` is set, input and drawing work on it until `closeVideo` clears it.
 */
#include "platform/services/AdsSdk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

namespace {

// Both lookups below read this table, so one entry serves name to value and value to name.
constexpr std::pair<const char*, AdsBehaviour> kBehaviours[] = {
    {"ready", AdsBehaviour::Normal},           {"fail-load", AdsBehaviour::LoadFails},
    {"never-ready", AdsBehaviour::NeverReady}, {"fail-show", AdsBehaviour::DisplayFails},
    {"broken", AdsBehaviour::Broken},
};

constexpr std::size_t kKeyLength = 86;

} // namespace

std::optional<AdsBehaviour> adsBehaviourByName(std::string_view name) {
    for (auto& [n, b] : kBehaviours) {
        if (name == n) return b;
    }
    return std::nullopt;
}

const char* adsBehaviourName(AdsBehaviour behaviour) {
    for (auto& [n, b] : kBehaviours) {
        if (b == behaviour) return n;
    }
    return "ready";
}

void AdsSdk::setHasUserConsent(bool consent) {
    call("setHasUserConsent");
    consent_ = consent;
}

void AdsSdk::setSdkInitializedHandler(std::function<void()> handler) {
    call("setSdkInitializedHandler");
    onInitialised_ = std::move(handler);
}

void AdsSdk::setSdkKey(std::string key) {
    call("setSdkKey");
    key_ = std::move(key);
}

// The ranges are spelled out so that the result does not depend on the locale, as `isalnum` would.
// An empty key fails on its length.
bool AdsSdk::keyAccepted() const {
    return key_.size() == kKeyLength && std::all_of(key_.begin(), key_.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

// Only the first call queues the event. Loads are accepted from this call on, since they test
// `initialiseAsked_` and not `initialised_`. The handler is looked up on delivery, so one set
// after this call but before the next `deliver` is still told.
void AdsSdk::initializeSdk() {
    call("initializeSdk");
    if (initialiseAsked_) return;
    initialiseAsked_ = true;
    queue([this] {
        initialised_ = true;
        if (onInitialised_) onInitialised_();
    });
}

void AdsSdk::addRewardedLoadedHandler(UnitHandler handler) {
    call("addRewardedLoadedHandler");
    loaded_.push_back(std::move(handler));
}
void AdsSdk::addRewardedLoadFailedHandler(ErrorHandler handler) {
    call("addRewardedLoadFailedHandler");
    loadFailed_.push_back(std::move(handler));
}
void AdsSdk::addRewardedDisplayFailedHandler(ErrorHandler handler) {
    call("addRewardedDisplayFailedHandler");
    displayFailed_.push_back(std::move(handler));
}
void AdsSdk::addRewardedDisplayedHandler(UnitHandler handler) {
    call("addRewardedDisplayedHandler");
    displayed_.push_back(std::move(handler));
}
void AdsSdk::addRewardedClickedHandler(UnitHandler handler) {
    call("addRewardedClickedHandler");
    clicked_.push_back(std::move(handler));
}
void AdsSdk::addRewardedHiddenHandler(UnitHandler handler) {
    call("addRewardedHiddenHandler");
    hidden_.push_back(std::move(handler));
}
void AdsSdk::addRewardedRewardHandler(RewardHandler handler) {
    call("addRewardedRewardHandler");
    rewarded_.push_back(std::move(handler));
}

// The handler list is captured by reference, so it must be a member of this object; handlers added
// before delivery are called too. The unit's name is copied, because the caller's string may be
// gone by then: `deliver` erases the map entry that holds it.
void AdsSdk::fail(const std::vector<ErrorHandler>& handlers, const std::string& adUnitId, int code) {
    queue([&handlers, adUnitId, code] {
        for (auto& h : handlers)
            h(adUnitId, code);
    });
}

void AdsSdk::notify(const std::vector<UnitHandler>& handlers, const std::string& adUnitId) {
    queue([&handlers, adUnitId] {
        for (auto& h : handlers)
            h(adUnitId);
    });
}

void AdsSdk::throwIfBroken(const char* doing) const {
    if (settings_.behaviour == AdsBehaviour::Broken)
        throw std::runtime_error(std::string("the advertising service failed while ") + doing);
}

// Initialising is checked before the key, so a load that lacks both reports `kNotInitialised`. A
// load asked for at clock 10 with a delay of 1.5 becomes due in the first `deliver` that reaches
// 11.5. An infinite time is never reached, but its entry stays, so further loads of that unit
// return without an event.
void AdsSdk::loadRewardedAd(const std::string& adUnitId) {
    call("loadRewardedAd");
    if (!initialiseAsked_) return fail(loadFailed_, adUnitId, kNotInitialised);
    if (!keyAccepted()) return fail(loadFailed_, adUnitId, kInvalidKey);
    if (units_.count(adUnitId)) return; // loading or loaded already
    double never = std::numeric_limits<double>::infinity();
    units_[adUnitId] = {UnitState::Loading, settings_.behaviour == AdsBehaviour::NeverReady
                                                ? never
                                                : clock_ + settings_.loadSeconds};
}

// Also false for a loaded unit while a video is on the screen, matching the test in
// `showRewardedAd`.
bool AdsSdk::isRewardedAdReady(const std::string& adUnitId) const {
    throwIfBroken("asking for a rewarded video");
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.state == UnitState::Loaded && !video_;
}

void AdsSdk::showRewardedAd(const std::string& adUnitId) {
    call("showRewardedAd");
    throwIfBroken("showing a rewarded video");
    auto it = units_.find(adUnitId);
    if (it == units_.end() || it->second.state != UnitState::Loaded || video_)
        return fail(displayFailed_, adUnitId, kNotReady);
    units_.erase(it); // a loaded advertisement is shown once
    // The unit is already gone here, so a failed display uses up the load too and the game must
    // load again.
    if (settings_.behaviour == AdsBehaviour::DisplayFails)
        return fail(displayFailed_, adUnitId, kDisplayFailed);
    video_ = Video{adUnitId, settings_.videoSeconds, false, 0};
    notify(displayed_, adUnitId);
}

void AdsSdk::deliver(float realSeconds) {
    // A negative frame time counts as 0, so the clock never runs backwards.
    double dt = std::max(0.0f, realSeconds);
    clock_ += dt;
    for (auto it = units_.begin(); it != units_.end();) {
        Unit& u = it->second;
        if (u.state == UnitState::Loading && u.readyAt <= clock_) {
            // The behaviour is read when the load falls due, so switching to `LoadFails` also
            // affects loads already under way.
            if (settings_.behaviour == AdsBehaviour::LoadFails) {
                fail(loadFailed_, it->first, kNoFill);
                // Without the erase, the leftover entry would make the next load of this unit
                // return at once. `fail` has copied the name by now.
                it = units_.erase(it);
                continue;
            }
            u.state = UnitState::Loaded;
            notify(loaded_, it->first);
        }
        ++it;
    }
    if (video_) {
        // This runs on after the reward, because the picture keeps moving until the video is
        // closed. The countdown stops: with 0.02 s left, a frame of 0.05 s gives -0.03, which is
        // set to 0 and marks the reward as earned.
        video_->shownFor += dt;
        if (!video_->rewarded) {
            video_->left -= dt;
            if (video_->left <= 0) {
                video_->left = 0;
                video_->rewarded = true;
            }
        }
    }
    // What the handlers cause waits for the next frame. (An empty queue is left alone: even an
    // empty deque takes memory.)
    if (events_.empty()) return;
    std::deque<std::function<void()>> due;
    // Handlers may queue events while the loop runs, and adding to the deque being walked would
    // invalidate its iterators.
    due.swap(events_);
    for (auto& e : due)
        e();
}

// The name is copied before the video is cleared, for the events need it. `covering()` turns false
// at once, while the reward and hidden events wait for `deliver`. A second close does nothing.
void AdsSdk::closeVideo() {
    if (!video_) return;
    std::string unit = video_->adUnitId;
    // The reward is reported as the player comes back, so that the game shows it to them.
    if (video_->rewarded) {
        queue([this, unit] {
            for (auto& h : rewarded_)
                h(unit, Reward{"coins", 1});
        });
    }
    video_.reset();
    notify(hidden_, unit);
}

void AdsSdk::clickVideo() {
    if (video_) notify(clicked_, video_->adUnitId);
}

double AdsSdk::secondsLeft() const {
    return video_ ? video_->left : 0;
}

// Input and drawing share this layout, so the button is hit where it is seen. The tighter side
// sets the scale, with a floor of 0.25: 1920 by 1080 gives 1.5, a radius of 45 and a centre at
// (1830, 90).
AdsSdk::Layout AdsSdk::layoutFor(Vec2 screen) {
    Layout l;
    l.scale = std::max(0.25f, std::min(screen.x / 1280, screen.y / 720));
    l.closeRadius = 30 * l.scale;
    l.closeCentre = {screen.x - 60 * l.scale, 60 * l.scale};
    return l;
}

// A new touch near the cross closes the video and ends the handling of this frame's input; one
// elsewhere counts as a tap on the advertisement. Escape closes at any time, even if that forfeits
// the reward, but Submit closes only once it is earned.
void AdsSdk::takeInput(const InputFrame& frame, Vec2 screen) {
    Layout l = layoutFor(screen);
    for (const Touch& t : frame.touches) {
        if (t.synthetic || t.phase != TouchPhase::Began) continue;
        Vec2 d = t.position - l.closeCentre;
        // A finger is wider than the cross: a generous ring around it counts.
        if (d.lengthSquared() <= (1.5f * l.closeRadius) * (1.5f * l.closeRadius)) return closeVideo();
        clickVideo();
    }
    if (frame.escape) return closeVideo();
    if (video_ && video_->rewarded && frame.isNav(NavKey::Submit)) closeVideo();
}

void AdsSdk::draw(Canvas& canvas) const {
    if (!video_) return;
    Vec2 screen{static_cast<float>(canvas.width()), static_cast<float>(canvas.height())};
    Layout l = layoutFor(screen);
    float s = l.scale;
    canvas.fillRect({0, 0, screen.x, screen.y}, Color::rgb(0x101418));

    // The "video": a sky that shifts colour and a ball that bounces across it.
    float t = static_cast<float>(video_->shownFor);
    Rect film{screen.x * 0.12f, screen.y * 0.16f, screen.x * 0.76f, screen.y * 0.62f};
    // Shifts the sine from -1..1 to 0..1, which keeps the colour parts below in range.
    float wave = 0.5f + 0.5f * std::sin(t * 1.3f);
    Color top{0.18f + 0.6f * wave, 0.44f, 0.84f - 0.5f * wave, 1};
    Color bottom{0.95f, 0.76f - 0.3f * wave, 0.19f + 0.3f * wave, 1};
    canvas.fillGradient(film, top, bottom);
    float r = 34 * s;
    // Runs 0 to 1 and back: at 4 s the phase is 1.4, so the ball is 0.6 of the way across, on its
    // return. The absolute sine below keeps it above the floor.
    float phase = std::fmod(t * 0.35f, 2.0f);
    float along = phase < 1 ? phase : 2 - phase;
    Vec2 ball{film.x + r + (film.w - 2 * r) * along,
              film.y + film.h - r - std::abs(std::sin(t * 3.1f)) * (film.h * 0.55f)};
    canvas.fillCircle(ball, r, Color::rgb(0xFFFFFF, 0.92f));

    TextStyle title;
    title.pixelSize = 44 * s;
    title.bold = true;
    title.color = Color::rgb(0xFFFFFF);
    canvas.drawText("Advertisement", {film.x, film.y + film.h * 0.18f, film.w, 60 * s}, title);
    TextStyle note;
    note.pixelSize = 20 * s;
    note.color = Color::rgb(0xFFFFFF, 0.9f);
    canvas.drawText("A stand-in video: nothing is sent anywhere",
                    {film.x, film.y + film.h * 0.18f + 60 * s, film.w, 30 * s}, note);

    // How long until the reward, and how far the video is.
    TextStyle count;
    count.pixelSize = 28 * s;
    count.bold = true;
    count.color = Color::rgb(0xFFFFFF);
    count.align = TextAlign::MiddleLeft;
    // Rounded up, so 0.2 s left reads as 1 and not 0.
    std::string caption =
        video_->rewarded ? "Reward earned: close the video"
                         : "Reward in " + std::to_string(static_cast<int>(std::ceil(video_->left))) + " s";
    canvas.drawText(caption, {32 * s, l.closeCentre.y - 24 * s, screen.x * 0.7f, 48 * s}, count);
    // With 2 of 5 seconds left the bar is 0.6 full. A video of no length would divide by zero, so
    // it counts as fully watched. The clamp below matters if `videoSeconds` is changed during a
    // video.
    float watched =
        settings_.videoSeconds > 0 ? static_cast<float>(1 - video_->left / settings_.videoSeconds) : 1;
    Rect track{film.x, film.y + film.h + 24 * s, film.w, 8 * s};
    canvas.fillRect(track, Color::rgb(0xFFFFFF, 0.25f));
    canvas.fillRect({track.x, track.y, track.w * std::clamp(watched, 0.0f, 1.0f), track.h},
                    video_->rewarded ? Color::rgb(0x5DBB3A) : Color::rgb(0xF2C230));

    // The close button: brighter once closing it no longer loses the reward.
    canvas.fillCircle(l.closeCentre, l.closeRadius, Color::rgb(0xFFFFFF, video_->rewarded ? 0.95f : 0.6f));
    // Arms of 0.4 radius each way put the cross's tips at about 0.57 of the radius, inside the
    // circle.
    float c = l.closeRadius * 0.4f;
    Color cross = Color::rgb(0x101418);
    canvas.strokePolyline({l.closeCentre + Vec2{-c, -c}, l.closeCentre + Vec2{c, c}}, 4 * s, cross);
    canvas.strokePolyline({l.closeCentre + Vec2{-c, c}, l.closeCentre + Vec2{c, -c}}, 4 * s, cross);
}

} // namespace platform
