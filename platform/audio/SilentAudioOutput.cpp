/*
 * Keeps sounds moving through the mixer by frame time when headless or when no device opens.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace platform {

SilentAudioOutput::SilentAudioOutput(AudioMixer& mixer) : mixer_(mixer) {}

void SilentAudioOutput::pump(float realSeconds) {
    // Negated so that NaN is turned away too.
    if (!(realSeconds > 0)) return;
    owed_ += static_cast<double>(realSeconds) * mixer_.sampleRate();
    // At 48000 Hz, 0.0001 s owes 4.8 frames: 4 advance, 0.8 carries over.
    int frames = static_cast<int>(std::floor(owed_));
    owed_ -= frames;
    // Nobody hears it: the voices move on without a sample being mixed.
    mixer_.advance(frames);
}

std::unique_ptr<AudioOutput> openAudioOutput(AudioMixer& mixer, bool headless, Log& log) {
    if (!headless) {
        if (auto device = openAudioDevice(mixer, log)) return device;
    }
    return std::make_unique<SilentAudioOutput>(mixer);
}

} // namespace platform
