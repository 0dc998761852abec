// Something that comes up over the whole screen and takes every input while it is up, such as an
// outside SDK's advertisement. The user interface hands it the frame's input and draws it over
// everything; the game under it sees no input meanwhile.
#pragma once

#include "platform/core/Math.h"
#include "platform/input/InputFrame.h"
#include "platform/render/Canvas.h"

namespace platform {

class ScreenCover {
public:
    virtual ~ScreenCover() = default;
    virtual bool covering() const = 0;
    // This frame's input while covering; `screen` is the screen's size in pixels.
    virtual void takeInput(const InputFrame& frame, Vec2 screen) = 0;
    virtual void draw(Canvas& canvas) const = 0;
};

} // namespace platform
