// Sound for a headless engine: the real mixer and a clip library with the built-in clips, mixed into
// the silent output once per frame as a headless run of the game does. The scene's sources stop
// their voices as they end, so whoever holds this shuts the engine down before it goes.
#pragma once

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/runtime/FrameLoop.h"

namespace testing_support {

struct SilentSound {
    platform::AudioMixer mixer;
    platform::AudioClipLibrary clips;
    platform::SilentAudioOutput output{mixer};

    // With `builtIn` the library holds the synthesised clips (made once per test run: slow to make).
    explicit SilentSound(platform::AudioMixer::Config config = {}, bool builtIn = true);

    // Provides the mixer and the clips to `engine` and mixes after every frame of `loop`.
    void attachSound(platform::Engine& engine, platform::FrameLoop& loop);
};

} // namespace testing_support
