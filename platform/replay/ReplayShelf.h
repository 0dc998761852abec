// The replays the game keeps of its own runs (its best runs), as files in one folder: the game keeps
// the run it is playing, deletes a file it kept, and asks to watch one. The recording of the run so
// far comes from whoever records the scene (`recording`); the app provides the shelf to the engine
// and plays what the game asks to watch, once the frame is over.
//
// A session that is itself a replay gets a shelf that answers as the recorded session's did (the same
// names, the same refusals) but writes, deletes and plays nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/replay/RunFile.h"

namespace platform {

class Log;

class ReplayShelf {
public:
    struct Settings {
        std::filesystem::path folder; // where the kept replays are
        std::string build;            // this game's version; replays of another are refused
        bool replaying = false;
    };

    // Why a replay cannot be watched.
    enum class Refusal {
        None,
        Missing,    // no such file (or a name that is not a plain replay file name)
        Damaged,    // not a whole recording
        OtherBuild, // recorded by another version of the game, which would not repeat it
    };

    struct WatchRequest {
        RunFile file;
        std::string name;
    };

    ReplayShelf(Settings settings, Log& log) : settings_(std::move(settings)), log_(log) {}

    // The recording of the run being played, from its scene's start through the frame being played;
    // "" when it is not recorded.
    std::function<std::string()> recording;

    // Keeps the run being played as the file `<stem>.rec` (`<stem>-2.rec` and on when that is taken).
    // Returns the file's name, or "" when the run is not recorded or the file could not be written
    // (said in the log). `stem` must make a plain file name.
    std::string keep(const std::string& stem);
    // Deletes a file the shelf kept. Names that are not plain replay file names are left alone.
    void discard(const std::string& name);
    // Reads and checks a kept file; when it can be watched, the app is asked to play it once this
    // frame is over.
    Refusal watch(const std::string& name);

    // For the app: what the game asked to watch, once.
    std::optional<WatchRequest> takeWatchRequest();

    const Settings& settings() const { return settings_; }
    std::filesystem::path pathOf(const std::string& name) const { return settings_.folder / name; }
    // A plain replay file name: no folder, no "..", ending in ".rec".
    static bool plainName(const std::string& name);

private:
    Settings settings_;
    Log& log_;
    std::optional<WatchRequest> request_;
};

} // namespace platform
