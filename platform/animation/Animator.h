// The animation controller: plays one of its clips on the objects below it, on scaled time (slow
// motion slows it, pause stops it), looping or once as the clip says, and fires the
// clip's events once per pass when the playhead reaches their times. Switching it off (`enabled`)
// freezes the pose where it is; switching it on again carries on from there.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/AnimationBinding.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace platform {

// When the animator moves its objects: once per frame, or once per physics step, so that
// kinematic bodies that follow the animated objects get a new pose for every step they take.
enum class AnimatorTiming { Frame, FixedStep };

template <>
struct EnumNames<AnimatorTiming> {
    static constexpr std::pair<const char*, AnimatorTiming> values[] = {
        {"frame", AnimatorTiming::Frame}, {"fixedStep", AnimatorTiming::FixedStep}};
};

class Animator : public Behaviour<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";
    static void describe(Describe<Animator>& d);

    RecycledVector<AnimationClip> clips;
    RecycledString clip;      // the clip to play; "" = the first. Changing it switches clips.
    float speed = 1;          // playing speed; 0 holds the pose (negative counts as 0)
    bool playOnCreate = true; // starts `clip` before its first frame
    AnimatorTiming timing = AnimatorTiming::Frame;

    Animator() = default;
    // A copy takes the clips and settings, never the original's playhead or targets.
    Animator(const Animator& o);

    // Starts the named clip from its beginning (also the one already playing). Returns false, with a
    // log line, when there is no such clip.
    bool play(std::string_view name);
    // Stops where it is; the pose stays.
    void stop();
    bool isPlaying() const { return playing_; }
    // The clip playing or last played, or nullptr.
    const AnimationClip* currentClip() const;
    // Seconds into the current pass of the clip.
    float playbackTime() const { return static_cast<float>(time_); }
    // Completed passes of a looping clip since it started.
    long passes() const { return passes_; }

    void onSetUp() override;
    void onFrame(float frameTime) override;
    void onFixedStep(float step) override;

private:
    void playNamed(const std::string& name) { play(name); }
    void advance(float seconds);
    int indexOf(std::string_view name) const;
    void start(int index);
    void bindTracks();
    void pose(double time);
    void fireEvents(double from, double to, bool includeFrom);

    int current_ = -1;
    RecycledString playingName_; // what `clip` said when the current clip started
    bool playing_ = false;
    bool fresh_ = false; // nothing played yet since the start: an event at 0 fires
    bool bound_ = false;
    double time_ = 0;
    long passes_ = 0;
    unsigned long startCount_ = 0; // changes whenever a clip starts, so an event can tell
    RecycledVector<AnimationBinding> bindings_;
};

} // namespace platform
