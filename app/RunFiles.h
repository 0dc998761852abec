// What --record, --replay, --input, --pref and --dump add to a run, and the window's replay keys:
// F5 saves the session's recording so far under the user's data folder, Escape stops a replay.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/ScreenNotice.h"
#include "platform/replay/RunFile.h"
#include "platform/runtime/Presentation.h"
#include "platform/runtime/Replay.h"
#include "platform/runtime/RunRecorder.h"

namespace platform {
class PreferencesStore;
}

namespace ragride {

class RunFiles {
public:
    // Reads the --replay or --input file. Returns false with a one-line message (the game exits with 2).
    bool load(const Options& options, std::string& error);
    // The options a replay runs with: its recording's scene and seed, and preferences in memory.
    Options effective(const Options& options) const;
    // A replay's screen is the recorded one, so that what depends on screen positions repeats.
    void adjust(platform::PresentationSettings& settings, bool headless) const;

    // Writes the --pref values, or a replay's recorded preferences, into the store.
    void fillStore(platform::PreferencesStore& store) const;
    // Starts recording and puts the replay or the script in place of the live input. Call last before
    // the start scene loads: a recording starts from the preferences as they are then. Returns false
    // with a message when the recording cannot be written. `notice` tells a window's player of saved
    // replays.
    bool start(platform::Engine& engine, platform::FrameLoop& loop, platform::Presentation& presentation,
               platform::PreferencesStore& store, float frameTime, bool windowed, ScreenNotice& notice,
               std::string& error);

    // The real frame time the next frame must have (a replay's, or a script's where it gives one).
    std::optional<float> nextFrameTime();
    // A replay has played all its frames, or was stopped.
    bool done(const platform::Engine& engine) const;
    void afterFrame(platform::Engine& engine);

    // After the last frame, before the engine ends: ends the recording, writes the dump and judges
    // the replay. Returns the exit code it calls for (0, or 1 when something failed, with a message).
    int finish(platform::Engine& engine, platform::PreferencesStore& store, bool headless);

private:
    void saveCopy(platform::Engine& engine, platform::PreferencesStore& store);

    Options options_;
    std::optional<platform::RunFile> file_;
    std::unique_ptr<platform::InputPlayback> script_;
    std::unique_ptr<platform::RunRecorder> recorder_;
    std::unique_ptr<platform::Replay> replay_;
    platform::PreferencesStore* store_ = nullptr;
    ScreenNotice* notice_ = nullptr;
    bool stopped_ = false;
    bool saveRequested_ = false;
};

} // namespace ragride
