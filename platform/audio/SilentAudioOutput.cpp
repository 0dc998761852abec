#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace platform {

namespace {
constexpr int kChunkFrames = 1024;
}

SilentAudioOutput::SilentAudioOutput(AudioMixer& mixer)
    : mixer_(mixer), buffer_(static_cast<std::size_t>(kChunkFrames) * AudioMixer::kChannels) {}

void SilentAudioOutput::pump(float realSeconds) {
    if (!(realSeconds > 0)) return;
    owed_ += static_cast<double>(realSeconds) * mixer_.sampleRate();
    int frames = static_cast<int>(std::floor(owed_));
    owed_ -= frames;
    while (frames > 0) {
        int chunk = std::min(frames, kChunkFrames);
        mixer_.render(buffer_.data(), chunk);
        frames -= chunk;
    }
}

std::unique_ptr<AudioOutput> openAudioOutput(AudioMixer& mixer, bool headless, Log& log) {
    if (!headless) {
        if (auto device = openAudioDevice(mixer, log)) return device;
    }
    return std::make_unique<SilentAudioOutput>(mixer);
}

} // namespace platform
