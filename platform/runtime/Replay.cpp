/*
 * Plays a recorded run back through a live engine and checks that both stay the same. While it
 * exists, a Replay takes over the presentation's input source and the HTTP client's answers, and
 * its destructor gives both back, so it must go before either of them. fillStore and startClock
 * set up the state the recording began with. After that nextFrameTime supplies the recorded frame
 * times, afterFrame compares digests at the recorded checks, and verdict sums up the result.
 */
#include "platform/runtime/Replay.h"

#include "platform/core/Engine.h"
#include "platform/replay/StateDigest.h"
#include "platform/store/PreferencesStore.h"

namespace platform {

Replay::Replay(Engine& engine, Presentation& presentation, const PreferencesStore& store, const RunFile& file)
    : engine_(engine), presentation_(presentation), store_(store), playback_(file), checks_(file.checks),
      last_(file.endFrame.value_or(0)), origin_(file.clock ? file.clock->frame : 0),
      midSession_(file.clock.has_value()), endState_(file.endState), net_(engine, file) {
    previousSource_ = presentation.source();
    presentation.setSource(&playback_);
    // Without an HTTP service in the engine, there is nothing to take over and http_ stays null.
    if ((http_ = engine.find<Http>())) http_->playBack(&net_);
}

Replay::~Replay() {
    if (http_) http_->playBack(nullptr);
    // The old source returns only if the playback is still in place; a source set by someone else
    // meanwhile is kept.
    if (presentation_.source() == &playback_) presentation_.setSource(previousSource_);
}

// Adds or overwrites entries but removes none, so preferences already in the store and not in the
// file remain.
void Replay::fillStore(PreferencesStore& store, const RunFile& file) {
    for (auto& e : file.preferences)
        store.set(e.key, e.value);
}

void Replay::startClock(Engine& engine, FrameLoop& loop, const RunFile& file) {
    Time& t = engine.time();
    t.wallClockStart = file.date;
    // Without a recorded clock only the date is set, and the engine's counters stay as they are.
    if (!file.clock) return;
    const RunClock& c = *file.clock;
    t.frameCount = c.frame;
    t.time = c.time;
    t.realTime = c.realTime;
    t.stepCount = c.steps;
    t.setTimeScale(c.timeScale);
    t.setFixedStep(c.fixedStep);
    loop.setAccumulator(c.accumulator);
    // The loop and the engine's time each hold the leftover, and both must match so that steps
    // fall in the same frames as in the recording.
    t.stepAccumulator = static_cast<float>(c.accumulator);
}

long Replay::framesPlayed() const {
    // Recorded frames are counted from the start of the recording. If its clock began at frame 300
    // and the engine is now at 420, 120 frames have been played.
    return engine_.time().frameCount - origin_;
}

bool Replay::finished() const {
    return framesPlayed() >= last_;
}

float Replay::nextFrameTime(float fallback) {
    if (!screenWarned_) {
        // What the game computes from screen positions (the user interface, touches in the world)
        // depends on the screen, so a replay on another one may part from its run.
        Vec2 live = presentation_.renderer() ? presentation_.renderer()->screenSize() : Vec2{1280, 720};
        // Checked until the first mismatch, which is logged once; it warns but does not stop the
        // replay.
        if (auto recorded = playback_.upcomingScreen(); recorded && *recorded != live) {
            screenWarned_ = true;
            engine_.log().info("replay: frame " + std::to_string(playback_.upcomingFrame()) +
                               " was recorded on a " + std::to_string(static_cast<int>(recorded->x)) + "x" +
                               std::to_string(static_cast<int>(recorded->y)) + " screen and plays on a " +
                               std::to_string(static_cast<int>(live.x)) + "x" +
                               std::to_string(static_cast<int>(live.y)) + " one; it may not repeat exactly");
        }
    }
    return playback_.upcomingFrameTime().value_or(fallback);
}

Replay::NetPlayback::NetPlayback(const Engine& engine, const RunFile& file)
    : engine_(engine), origin_(file.clock ? file.clock->frame : 0), answers_(file.answers),
      reachability_(file.reachability) {}

// Asked more often than recorded, the replay has parted from its run; no network is the safe answer.
bool Replay::NetPlayback::reachable() {
    // Each call uses up one recorded answer, so the game must ask in the recorded order.
    return nextReachability_ < reachability_.size() && reachability_[nextReachability_++];
}

std::optional<HttpAnswer> Replay::NetPlayback::answerFor(std::uint64_t request) {
    long frame = engine_.time().frameCount - origin_;
    for (auto& a : answers_) {
        // An answer is held back until the frame it arrived in during the recording, so that the
        // game waits equally long. Until then the request counts as unanswered.
        if (a.request == request && a.frame <= frame) return HttpAnswer{a.ok, a.status, a.body, a.error};
    }
    return std::nullopt;
}

std::string Replay::digest() const {
    return stateDigest(engine_, &store_, midSession_);
}

void Replay::afterFrame() {
    long frame = framesPlayed();
    // Passes over checks for frames already gone. Both loops only move forward, so the checks must
    // be in ascending frame order.
    while (nextCheck_ < checks_.size() && checks_[nextCheck_].frame < frame)
        ++nextCheck_;
    bool checked = false;
    DigestText now;
    while (nextCheck_ < checks_.size() && checks_[nextCheck_].frame == frame) {
        // Taken only when a check is due, and once even if several checks share the frame.
        if (!checked) now = stateDigestText(engine_, &store_, midSession_);
        checked = true;
        // Only the first difference is kept, since later ones usually follow from it.
        if (differsAfter_ == 0 && checks_[nextCheck_].state != now.view()) differsAfter_ = frame;
        ++nextCheck_;
    }
}

std::string Replay::verdict(bool stoppedEarly) {
    long frame = framesPlayed();
    // The earliest difference outranks the other findings. The final state is compared only when
    // the replay stands exactly on the last recorded frame and the file holds an end state.
    if (differsAfter_ != 0)
        return "the replay parted from its recording: the state differs after frame " +
               std::to_string(differsAfter_);
    if (frame < last_ && !stoppedEarly)
        return "the replay ended after frame " + std::to_string(frame) + ", the recording after frame " +
               std::to_string(last_);
    if (frame == last_ && !endState_.empty() && digest() != endState_)
        return "the replay parted from its recording: the final state differs";
    return "";
}

} // namespace platform
