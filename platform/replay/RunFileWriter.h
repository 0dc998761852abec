// Writes a recording line by line as the run goes, so that a run cut short by a crash still leaves
// all but its last frames. Frames in a row with the same input and frame time share one line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/RunFile.h"

namespace platform {

class RunFileWriter {
public:
    // Receives every finished line, with its newline.
    using Sink = std::function<void(std::string_view line)>;

    struct Header {
        std::string build;
        int scene = 0;
        std::uint32_t seed = 0;
        float frameTime = 0; // the run's usual frame time; lines give only the frames that differ
        Vec2 screen{1280, 720};
        double date = 0; // the wall clock when the engine started
        std::optional<RunClock> clock;
        std::vector<PreferencesStore::Entry> preferences;
    };

    RunFileWriter(Header header, Sink sink);

    // The raw input of frame `number` (the frames come in order, from 1), before the user interface
    // and the input service have seen it.
    void frame(long number, float frameTime, const InputFrame& input, Vec2 screen);
    void check(long frame, std::string_view state);
    // What the network told the run: whether it was there, and each answer as it was handed over.
    void reachable(bool reachable);
    void answer(const RecordedAnswer& answer);
    // Ends the recording after frame `frame`. Nothing may be written after it.
    void end(long frame, std::string_view state);
    bool ended() const { return ended_; }

    // The lines a recording that ended now would still need: the frames held back for merging and
    // the end line. Lets a copy of the recording so far be saved while recording goes on.
    std::string closingLines(long frame, std::string_view state) const;

    // One line of the format, for anyone writing run files (tests, tools).
    static std::string headerLine(const Header& header);
    static std::string endLine(long frame, std::string_view state);

private:
    struct Pending {
        long first = 0, last = 0;
        float frameTime = 0;
        InputFrame input;
        std::optional<Vec2> screen;
    };
    void spanLine(const Pending& p, Vec2 pointerBefore, std::string& line) const;
    void flushPending();

    Header header_;
    Sink sink_;
    std::optional<Pending> pending_;
    Vec2 writtenPointer_; // the pointer as the lines written so far leave it
    Vec2 screen_;
    bool ended_ = false;
    std::string line_; // the line being put together, kept between frames
};

// The shortest decimal that reads back as exactly the same float through a double, as JSON readers
// read numbers; recordings rely on frame times and positions coming back bit for bit.
std::string exactFloat(float value);

} // namespace platform
