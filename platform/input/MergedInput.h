// Two input sources read as one: every button either holds or presses, both sets of touches, the
// menu keys of both. A self-driving run in a window takes the autopilot's buttons and the player's
// keys, clicks and taps together, so that the menus still answer the player.
#pragma once

#include "platform/input/InputSource.h"

namespace platform {

class MergedInput : public InputSource {
public:
    // `first` gives the pointer, the axis when it is moved and the focus changes.
    MergedInput(InputSource& first, InputSource& second) : first_(first), second_(second) {}

    InputFrame next() override;

private:
    InputSource& first_;
    InputSource& second_;
};

} // namespace platform
