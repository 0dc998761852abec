// Plays a recording back: its input in place of the live one, its frame times, the network's answers
// in place of the network (when the engine has an HTTP client), and a comparison of
// the state with the digests the recording carries, so that a replay that parts from its run says
// after which frame. The engine must have the recording's seed, its clock (`startClock`) and the store
// its preferences (`fillStore`) before the start scene loads.
#pragma once

#include <memory>
#include <string>

#include "platform/net/Http.h"
#include "platform/replay/InputPlayback.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Presentation.h"

namespace platform {

class Engine;
class PreferencesStore;

class Replay {
public:
    // `file` must be replayable (checkReplayable). `store` is the one the replay runs on.
    Replay(Engine& engine, Presentation& presentation, const PreferencesStore& store, const RunFile& file);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Writes the recording's starting preferences into a store (an empty one, in memory).
    static void fillStore(PreferencesStore& store, const RunFile& file);
    // Sets a fresh engine's clock (and the loop's step accumulator) to where the recording started:
    // its wall clock, and for a recording that started in the middle of a session, the frame count,
    // times, time scale and fixed step there.
    static void startClock(Engine& engine, FrameLoop& loop, const RunFile& file);

    long lastFrame() const { return last_; }
    // The recording's frames played so far.
    long framesPlayed() const;
    // Every recorded frame has been played.
    bool finished() const;
    // The real frame time the next frame had when it was recorded.
    float nextFrameTime(float fallback);

    // After every frame: compares the state with the recording's digest of that frame, if any.
    void afterFrame();
    // After the last frame played: "" when the replay went exactly as the recording, else how it
    // differed, from the first frame found. A replay stopped early on purpose is judged on the frames
    // it played.
    std::string verdict(bool stoppedEarly = false);

private:
    std::string digest() const;

    class NetPlayback : public HttpPlayback {
    public:
        NetPlayback(const Engine& engine, const RunFile& file);
        bool reachable() override;
        std::optional<HttpAnswer> answerFor(std::uint64_t request) override;

    private:
        const Engine& engine_;
        long origin_;
        std::vector<RecordedAnswer> answers_;
        std::vector<bool> reachability_;
        std::size_t nextReachability_ = 0;
    };

    Engine& engine_;
    Presentation& presentation_;
    const PreferencesStore& store_;
    InputPlayback playback_;
    std::vector<StateCheck> checks_;
    std::size_t nextCheck_ = 0;
    long last_ = 0;
    long origin_ = 0; // the engine frame the recording's frames count from
    bool midSession_ = false;
    std::string endState_;
    long differsAfter_ = 0; // the first checked frame whose state differed; 0 for none
    bool screenWarned_ = false;
    InputSource* previousSource_ = nullptr;
    NetPlayback net_;
    Http* http_ = nullptr;
};

} // namespace platform
