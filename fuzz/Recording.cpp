// Fuzz target: a recording or hand-written input script, read as --replay and --input read one,
// checked as a replay checks it, and its input played out frame by frame.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/replay/InputPlayback.h"
#include "platform/replay/RunFile.h"

namespace {
// Far enough to run every kind of line a short script holds, few enough to stay fast.
constexpr long kFramesPlayed = 400;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::RunFileResult read = platform::parseRunFile(fuzz::text(data, size), "fuzz.rec");
    if (!read.file) {
        if (read.error.empty()) fuzz::broken("a refused recording without a reason");
        if (read.error.size() > 1000) fuzz::broken("an error line that echoes the input whole");
        return 0;
    }
    platform::checkReplayable(*read.file, "fuzz.rec");
    platform::InputPlayback playback(*read.file);
    for (long frame = 0; frame < kFramesPlayed && !playback.exhausted(); ++frame) {
        playback.upcomingFrameTime();
        playback.upcomingScreen();
        playback.next();
    }
    return 0;
}
