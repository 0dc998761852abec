// Passes another source's input through unchanged and writes every frame of it to a recording, with
// the frame's real frame time and the screen its touches refer to. Frames are numbered from the
// engine frame `origin` on (frame origin + 1 is the recording's frame 1).
#pragma once

#include <functional>

#include "platform/core/Time.h"
#include "platform/input/InputSource.h"
#include "platform/replay/RunFileWriter.h"

namespace platform {

class RecordingInput : public InputSource {
public:
    RecordingInput(InputSource& inner, RunFileWriter& writer, const Time& time, std::function<Vec2()> screen,
                   long origin = 0)
        : inner_(inner), writer_(writer), time_(time), screen_(std::move(screen)), origin_(origin) {}

    InputFrame next() override;

private:
    InputSource& inner_;
    RunFileWriter& writer_;
    const Time& time_;
    std::function<Vec2()> screen_;
    long origin_;
};

} // namespace platform
