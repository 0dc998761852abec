// Where a frame's input comes from: the devices, a script (tests, the autopilot) or a recording.
#pragma once

#include "platform/input/InputFrame.h"

namespace platform {

class InputSource {
public:
    virtual ~InputSource() = default;
    // The input of the frame that starts now. Called once per frame.
    virtual InputFrame next() = 0;
};

} // namespace platform
