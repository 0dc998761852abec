#include "platform/replay/RecordingInput.h"

namespace platform {

InputFrame RecordingInput::next() {
    InputFrame frame = inner_.next();
    // The input stage runs after the frame has begun, so the time already holds this frame's.
    writer_.frame(time_.frameCount - origin_, time_.realFrameTime, frame,
                  screen_ ? screen_() : Vec2{1280, 720});
    return frame;
}

} // namespace platform
