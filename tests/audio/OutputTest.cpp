#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "tests/audio/AudioClips.h"

using namespace platform;
using namespace testing_support;

namespace {

TEST(AudioOutput, HeadlessRunsMixSilentlyInStepWithTheFrames) {
    Log log;
    AudioMixer mixer;
    auto out = openAudioOutput(mixer, true, log);
    EXPECT_FALSE(out->audible());
    VoiceHandle v = mixer.play(constantClip(0.1f, 48000), {});
    for (int i = 0; i < 30; ++i)
        out->pump(1.0f / 60);
    EXPECT_NEAR(mixer.position(v), 0.5, 1e-6);
    out->pump(-1);
    out->pump(NAN);
    EXPECT_NEAR(mixer.position(v), 0.5, 1e-6);
}

// SDL's dummy driver runs a real device thread without sound hardware.
TEST(AudioOutput, TheDeviceThreadPullsTheMixerWhileTheGameChangesVoices) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log log;
    std::vector<std::string> lines;
    log.setSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    AudioMixer mixer({48000, 8});
    auto out = openAudioOutput(mixer, false, log);
    ASSERT_TRUE(out->audible()) << (lines.empty() ? "" : lines.back());

    auto clip = sineClip(300, 4800);
    VoiceSettings s;
    s.loop = true;
    s.priority = 0; // the busy loop below must not take its voice
    VoiceHandle held = mixer.play(clip, s);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int i = 0; mixer.position(held) <= 0 && std::chrono::steady_clock::now() < deadline; ++i) {
        // Meanwhile the game thread plays, changes and stops voices as it would in a busy scene.
        VoiceSettings shot;
        shot.pitch = 0.5f + (i % 10) * 0.1f;
        VoiceHandle h = mixer.play(clip, shot);
        mixer.update(h, s);
        if (i % 3 == 0) mixer.stop(h);
        mixer.setGlobalVolume((i % 2) ? 1.0f : 0.5f);
        std::this_thread::yield();
    }
    EXPECT_GT(mixer.position(held), 0) << "the device thread advances the voices";
    out.reset(); // closes the device before the mixer goes
}

} // namespace
