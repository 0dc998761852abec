// A run file: what a run needs to happen again — the start scene, the seed, the preferences it starts
// from, and each frame's real frame time and input — one JSON object per line. Recordings are written
// by the game; the same lines written by hand are an input script.
//
//   {"format": "ragride-recording", "version": 1, "scene": 2, "seed": 0, "frameTime": 0.016666668}
//   (a recording adds "build", "screen", "date" and, when it starts in the middle of a session, the
//   engine's "clock" there: {"frame", "time", "realTime", "steps", "timeScale", "fixedStep",
//   "accumulator"})
//   {"pref": "curLevel", "int": 0}
//   {"frame": 1, "to": 400, "held": ["Jump"]}
//   {"frame": 250, "held": ["Boom"]}
//   {"frame": 300, "touches": [{"at": [640, 360]}]}
//   {"frame": 320, "nav": ["down", "submit"]}
//   {"reachable": true}
//   {"answer": 0, "at": 3, "ok": true, "status": 200, "body": "eyJjb3VudHJ5IjogIkRFIn0="}
//   {"check": 600, "state": "5d0c7e1f9a3b2c48"}
//   {"end": 900, "state": "8c2f0e4b7d1a9356"}
//
// A frame line covers the frames "frame" to "to" (1-based, inclusive); where lines overlap, a frame's
// input is all of them together. "reachable" and "answer" lines keep what the network told the run, so
// that a replay is told the same without asking it. Blank lines and lines starting with '#' are
// skipped.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputFrame.h"
#include "platform/store/PreferencesStore.h"

namespace platform {

inline constexpr const char* kRunFileFormat = "ragride-recording";
inline constexpr int kRunFileVersion = 1;

// A touch of a frame line. One without a phase is a finger put down in the line's first frame, held
// through its last and lifted in the frame after, so a single-frame touch is a tap.
struct SpanTouch {
    int id = 0;
    Vec2 position;
    std::optional<TouchPhase> phase;
    bool synthetic = false;

    bool operator==(const SpanTouch&) const = default;
};

// One frame line.
struct InputSpan {
    long first = 1;
    long last = 1;
    std::optional<float> frameTime; // real seconds of each of these frames
    std::array<bool, kVirtualButtonCount> held{};
    std::array<bool, kVirtualButtonCount> pressed{};
    std::vector<SpanTouch> touches;
    std::optional<Vec2> pointer; // kept until a later line moves it
    std::optional<float> axis;   // the horizontal axis, 0 where no line sets it
    bool escape = false;
    std::array<bool, kNavKeyCount> nav{}; // menu keys pressed in each of these frames
    AppFocus focus = AppFocus::Unchanged;
    std::optional<Vec2> screen; // the screen's size in pixels, kept until a later line changes it
    int line = 0;               // where it was read

    bool operator==(const InputSpan&) const = default;
};

// The digest of the game's state after a frame, for finding where a replay parts from its run.
struct StateCheck {
    long frame = 0;
    std::string state;

    bool operator==(const StateCheck&) const = default;
};

// An answer from outside the game (a download) as the run was handed it: its request's number among
// the run's requests, and the frame at whose start it arrived.
struct RecordedAnswer {
    std::uint64_t request = 0;
    long frame = 0;
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;

    bool operator==(const RecordedAnswer&) const = default;
};

// The engine's clock where a recording that starts in the middle of a session began, so that its
// replay can start an engine at the same moment. The file's frames count from there: its frame 1 is
// the engine's frame `frame` + 1.
struct RunClock {
    long frame = 0; // frames the engine had run
    double time = 0;
    double realTime = 0;
    long steps = 0;
    float timeScale = 1;
    float fixedStep = 0.02f;
    double accumulator = 0; // scaled time not yet covered by a physics step

    bool operator==(const RunClock&) const = default;
};

struct RunFile {
    int version = kRunFileVersion;
    std::string build; // the version of the game that wrote it
    std::optional<int> scene;
    std::optional<std::uint32_t> seed;
    std::optional<float> frameTime; // of every frame whose line gives none
    std::optional<Vec2> screen;
    std::optional<RunClock> clock; // a recording that starts in the middle of a session
    double date = 0;               // the wall clock when the recorded engine started, in Unix seconds
    std::vector<PreferencesStore::Entry> preferences; // in file order
    std::vector<InputSpan> spans;                     // in file order
    std::vector<StateCheck> checks;
    std::vector<RecordedAnswer> answers; // in file order
    std::vector<bool> reachability;      // every answer to whether there was a network, in order
    std::optional<long> endFrame;        // the run's last frame; a recording without one is incomplete
    std::string endState;
};

struct RunFileResult {
    std::optional<RunFile> file;
    std::string error; // "<name>:<line>: <what is wrong>" when there is no file
};

// Reads a run file, refusing anything that is not one: a foreign or damaged file, an unknown version,
// or a bad line (named by its number).
RunFileResult parseRunFile(std::string_view text, const std::string& name);
RunFileResult readRunFile(const std::filesystem::path& path);

// Whether the file is a whole recording a replay can follow: the start scene, the seed, an end, and one
// line for every frame from 1 to the end. Returns what is missing, or "".
std::string checkReplayable(const RunFile& file, const std::string& name);

} // namespace platform
