// The input service the game reads: named virtual buttons held now or pressed in this frame, the
// touches (the mouse counts as one), the keyboard's horizontal axis and Escape. All of it comes from
// one InputFrame per frame, committed by the frame loop's input stage; `frame()` is what a recorder
// captures and `commit()` is how a replay feeds it back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputFrame.h"

namespace platform {

class Log;

class Input {
public:
    explicit Input(Log* log = nullptr) : log_(log) {}

    // Makes `frame` this frame's input. Presses are derived from the previous frame's holds, in
    // addition to those the source reported (a key that went down and up between two frames).
    void commit(InputFrame frame);
    const InputFrame& frame() const { return frame_; }
    // Called with every committed frame, for recording.
    std::function<void(const InputFrame&)> onCommit;

    bool held(std::string_view button) const;
    bool pressed(std::string_view button) const;
    bool held(VirtualButton b) const { return frame_.isHeld(b); }
    bool pressed(VirtualButton b) const { return frame_.isPressed(b); }

    int touchCount() const { return static_cast<int>(frame_.touches.size()); }
    // The touch with that index in this frame; a default touch when there is none.
    Touch touch(int index) const;
    Vec2 pointerPosition() const { return frame_.pointer; }
    float horizontalAxis() const { return frame_.horizontal; }
    bool escapePressed() const { return frame_.escape; }

private:
    std::optional<VirtualButton> lookUp(std::string_view button) const;

    Log* log_;
    InputFrame frame_;
    mutable std::vector<std::string> unknownNames_; // each is logged once
};

} // namespace platform
