// A headless engine with sound: the real mixer, a clip library and the silent output, pumped once
// per frame as the app does in a headless run.
#pragma once

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "tests/support/TestGame.h"

namespace testing_support {

struct AudioGame : TestGame {
    platform::AudioMixer mixer;
    platform::AudioClipLibrary clips;
    platform::SilentAudioOutput output{mixer};

    explicit AudioGame(platform::AudioMixer::Config config = {}) : mixer(config) {
        engine.provide(mixer);
        engine.provide(clips);
        loop.stages().afterFrame = [this] { output.pump(engine.time().realFrameTime); };
    }
    // The scene's sources stop their voices as they end, so the mixer must outlive them.
    ~AudioGame() { engine.shutdown(); }
};

} // namespace testing_support
