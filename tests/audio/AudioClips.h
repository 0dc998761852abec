// Small clips with known content for the audio tests.
#pragma once

#include <cmath>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace testing_support {

// Every frame holds the same value, so a test can work out the mixed level by hand: two clips of
// 0.2 at half volume give 0.2.
inline std::shared_ptr<const platform::AudioClip> constantClip(float value, int frames, int rate = 48000,
                                                               const char* name = "constant") {
    return std::make_shared<const platform::AudioClip>(name, rate, 1, std::vector<float>(frames, value));
}

// Peaks at 0.5 and starts at zero; 400 Hz over 9600 frames at 48000 holds 80 cycles.
inline std::shared_ptr<const platform::AudioClip> sineClip(float hz, int frames, int rate = 48000,
                                                           const char* name = "sine") {
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i)
        s[i] = 0.5f * std::sin(2 * 3.14159265f * hz * i / rate);
    return std::make_shared<const platform::AudioClip>(name, rate, 1, std::move(s));
}

} // namespace testing_support
