// Records the run being played: every frame's raw input (before the user interface sees it) with
// its real frame time and screen, what the network answered (when the engine has an HTTP client), a
// digest of the state every so often, and the end. The recording
// goes to a file as the run goes, to memory for saving copies mid-run, or both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/replay/RecordingInput.h"
#include "platform/replay/RunFileWriter.h"
#include "platform/runtime/Presentation.h"

namespace platform {

class Engine;
class Http;
class PreferencesStore;

class RunRecorder {
public:
    struct Settings {
        std::string build;
        int scene = 0;
        std::uint32_t seed = 0;         // the engine's
        float frameTime = 1.0f / 60.0f; // the run's usual frame time
        long checkEvery = 0;            // frames between state checks; 0 for none
        std::filesystem::path file;     // empty: no file
        bool keepInMemory = false;
        std::size_t memoryLimit = std::size_t(64) << 20; // past this, no more copies can be saved
        // A recording that starts in the middle of a session: the engine's clock now, from which
        // its frames count (see RunClock).
        std::optional<RunClock> clock;
        bool observeNetwork = true; // the engine's HTTP client takes one observer
    };

    // Starts recording. Call when the store holds the preferences the run starts from and before the
    // start scene loads. Returns null with `error` set when the file cannot be made.
    static std::unique_ptr<RunRecorder> start(Engine& engine, Presentation& presentation,
                                              const PreferencesStore& store, Settings settings,
                                              std::string& error);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // After every frame.
    void afterFrame();
    // Ends the recording with the state as it is now. Returns an error (the file could not be
    // written) or "".
    std::string finish();
    // The whole recording up to now, ended as if the run stopped here; "" when it is not kept in
    // memory or has grown past the limit.
    std::string copySoFar() const;
    // The same from inside a frame: the recording with the frame being played, ended after it but
    // without the final state, which that frame has not reached yet.
    std::string copyThroughThisFrame() const;
    // The engine frame this recording's frames count from.
    long origin() const { return settings_.clock ? settings_.clock->frame : 0; }

private:
    RunRecorder(Engine& engine, Presentation& presentation, const PreferencesStore& store, Settings settings);
    void write(std::string_view line);
    std::string digest() const;

    Engine& engine_;
    Presentation& presentation_;
    const PreferencesStore& store_;
    Settings settings_;
    std::ofstream file_;
    std::string kept_;
    bool digestRoomMade_ = false;
    bool keptTooLong_ = false;
    std::unique_ptr<RunFileWriter> writer_;
    std::unique_ptr<RecordingInput> input_;
    InputSource* previousSource_ = nullptr;
    Http* http_ = nullptr; // the engine's client, whose answers go into the recording
};

} // namespace platform
