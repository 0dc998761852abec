// A headless engine with sound: the real mixer and an empty clip library for the test's own clips,
// mixed into the silent output once per frame.
#pragma once

#include "tests/support/SilentSound.h"
#include "tests/support/TestGame.h"

namespace testing_support {

struct AudioGame : TestGame, SilentSound {
    explicit AudioGame(platform::AudioMixer::Config config = {}) : SilentSound(config, false) {
        attachSound(engine, loop);
    }
    ~AudioGame() { engine.shutdown(); }
};

} // namespace testing_support
