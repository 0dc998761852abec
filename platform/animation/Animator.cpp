#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

namespace {
// A tiny looping clip under a long frame would otherwise call its events without end.
constexpr int kMaxFiringsPerEvent = 64;
} // namespace

void Animator::describe(Describe<Animator>& d) {
    d.field("clips", &Animator::clips)
        .field("clip", &Animator::clip)
        .field("speed", &Animator::speed)
        .field("playOnCreate", &Animator::playOnCreate)
        .field("timing", &Animator::timing);
    d.operation("Play", &Animator::playNamed).operation("Stop", &Animator::stop);
}

Animator::Animator(const Animator& o)
    : Behaviour(o), clips(o.clips), clip(o.clip), speed(o.speed), playOnCreate(o.playOnCreate),
      timing(o.timing) {}

int Animator::indexOf(std::string_view name) const {
    if (name.empty()) return clips.empty() ? -1 : 0;
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (std::string_view(clips[i].name) == name) return static_cast<int>(i);
    return -1;
}

bool Animator::play(std::string_view name) {
    clip.assign(name);
    int index = indexOf(name);
    start(index);
    return index >= 0;
}

void Animator::stop() {
    playing_ = false;
}

const AnimationClip* Animator::currentClip() const {
    return current_ >= 0 && current_ < static_cast<int>(clips.size()) ? &clips[current_] : nullptr;
}

void Animator::start(int index) {
    playingName_ = clip;
    current_ = index;
    playing_ = index >= 0;
    time_ = 0;
    passes_ = 0;
    fresh_ = true;
    bound_ = false;
    ++startCount_;
    if (index < 0 && inScene()) {
        std::string what = clip.empty() ? "has no clips" : "has no clip named '" + std::string(clip) + "'";
        log().info("Animator on '" + object().path() + "' " + what);
    }
}

void Animator::bindTracks() {
    bindings_.clear();
    const AnimationClip& c = clips[current_];
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        std::string error;
        bindings_.push_back(AnimationBinding::bind(object(), c.tracks[i], error));
        if (!error.empty()) {
            log().info("Animator on '" + object().path() + "': clip '" + std::string(c.name) + "' track " +
                       std::to_string(i) + ": " + error);
        }
    }
    bound_ = true;
}

void Animator::pose(double t) {
    const AnimationClip& c = clips[current_];
    for (std::size_t i = 0; i < bindings_.size() && i < c.tracks.size(); ++i) {
        if (bindings_[i].bound() && !c.tracks[i].curve.empty())
            bindings_[i].apply(c.tracks[i].curve.evaluate(static_cast<float>(t)));
    }
}

// Fires every event whose moment lies in (from, to] (or [from, to] right after a start), in order
// of time. A looping clip's event at time t happens at t, t + L, t + 2L, …
void Animator::fireEvents(double from, double to, bool includeFrom) {
    const AnimationClip& c = clips[current_];
    if (c.events.empty()) return;
    const double length = c.duration();
    auto inWindow = [&](double at) { return at <= to && (at > from || (includeFrom && at >= from)); };

    // Ordered by moment, and at one moment the end of a pass before the start of the next.
    struct Due {
        double at;
        long pass;
        std::size_t index;
    };
    // Recycled storage: events fire in play.
    RecycledVector<Due> due;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        double t = std::clamp(static_cast<double>(c.events[i].time), 0.0, length);
        if (!c.loop || length <= 0) {
            if (inWindow(t)) due.push_back({t, 0, i});
            continue;
        }
        long k = std::max(0L, static_cast<long>(std::floor((from - t) / length)));
        for (int fired = 0; fired < kMaxFiringsPerEvent; ++k) {
            double at = t + static_cast<double>(k) * length;
            if (at > to) break;
            if (inWindow(at)) {
                due.push_back({at, k, i});
                ++fired;
            }
        }
    }
    // Events of one moment and pass in their list's order; a plain sort on the whole key gives that
    // without the buffer a stable sort takes.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.pass != b.pass ? a.pass < b.pass : a.index < b.index;
    });

    // Copied first: an event may switch clips or edit the list.
    RecycledVector<OperationCall> calls;
    for (const Due& d : due) {
        calls.push_back(c.events[d.index].call);
        if (!calls.back().target) calls.back().target = &object();
    }
    const unsigned long starts = startCount_;
    for (auto& call : calls) {
        call.invoke();
        if (!isActiveAndEnabled() || startCount_ != starts || !playing_) return;
    }
}

// At set-up rather than creation: by then the clips and the objects below are all in place.
void Animator::onSetUp() {
    // Room for the largest clip's bindings now, so that starting a clip in play takes no memory.
    std::size_t most = 0;
    for (auto& c : clips)
        most = std::max(most, c.tracks.size());
    bindings_.reserve(most);
    if (playOnCreate) {
        start(indexOf(clip));
    } else {
        playingName_ = clip;
    }
}

void Animator::onFrame(float frameTime) {
    if (timing == AnimatorTiming::Frame) advance(frameTime);
}

void Animator::onFixedStep(float step) {
    if (timing == AnimatorTiming::FixedStep) advance(step);
}

void Animator::advance(float seconds) {
    if (clip != playingName_) start(indexOf(clip));
    if (!playing_) return;
    if (current_ >= static_cast<int>(clips.size())) {
        playing_ = false;
        return;
    }
    double advance = std::max(0.0f, speed) * seconds;
    if (!(advance > 0)) return;
    if (!bound_) bindTracks();

    const bool loop = clips[current_].loop;
    const double length = clips[current_].duration();
    const bool includeFrom = fresh_;
    fresh_ = false;
    double from = time_;
    double to = time_ + advance;
    if (length <= 0 || (!loop && to >= length)) to = std::max(0.0, length);
    pose(loop && length > 0 ? std::fmod(to, length) : to);

    const unsigned long starts = startCount_;
    fireEvents(from, to, includeFrom);
    if (startCount_ != starts || !playing_) return;

    if (loop && length > 0) {
        double whole = std::floor(to / length);
        passes_ += static_cast<long>(whole);
        time_ = to - whole * length;
    } else {
        time_ = to;
        if (to >= length) playing_ = false;
    }
}

} // namespace platform
