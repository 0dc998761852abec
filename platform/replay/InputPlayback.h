// Plays the frame lines of a run file back as input, one frame per call, in place of the devices or
// the script: a replay's recorded frames, or a hand-written input script. Frames no line covers have
// no input. It also tells the frame time and the screen each frame had, where the file gives them.
#pragma once

#include <optional>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/replay/RunFile.h"

namespace platform {

class InputPlayback : public InputSource {
public:
    explicit InputPlayback(const RunFile& file);

    // The frame the next call of next() produces, counted from 1.
    long upcomingFrame() const { return upcoming_; }
    // The real frame time of the upcoming frame, when the file gives one.
    std::optional<float> upcomingFrameTime();
    // The screen the upcoming frame's touches refer to, when the file gives one.
    std::optional<Vec2> upcomingScreen();
    // No line has input for the upcoming frame or any after it.
    bool exhausted() const;

    InputFrame next() override;

private:
    void advanceTo(long frame);

    std::vector<InputSpan> spans_; // by first frame, file order among equals
    std::optional<float> defaultFrameTime_;
    std::size_t started_ = 0;         // spans_[0, started_) have begun
    std::vector<std::size_t> active_; // begun spans that still reach the frame, in file order
    long advancedTo_ = 0;
    long upcoming_ = 1;
    Vec2 pointer_;
    std::optional<Vec2> screen_;
};

} // namespace platform
