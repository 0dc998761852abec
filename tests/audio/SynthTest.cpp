#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSynth.h"

using namespace platform;

namespace {

float peak(const AudioClip& c) {
    float p = 0;
    for (float s : c.samples())
        p = std::max(p, std::fabs(s));
    return p;
}

// The mean difference of neighbouring samples: how large an ordinary step of this clip is.
float typicalStep(const AudioClip& c) {
    double sum = 0;
    for (std::size_t i = 1; i < c.frames(); ++i)
        sum += std::fabs(c.sample(i, 0) - c.sample(i - 1, 0));
    return static_cast<float>(sum / static_cast<double>(c.frames() - 1));
}

TEST(Synth, EveryBuiltInClipIsAudibleCleanAndRepeatable) {
    AudioClipLibrary library;
    library.addSynthesised(48000);
    EXPECT_EQ(library.names(), (std::vector<std::string>{"click", "cry1", "cry2", "cry3", "cry4", "engine",
                                                         "explosion", "shot"}));
    auto again = synth::allClips(48000);
    for (const AudioClip& fresh : again) {
        auto clip = library.find(fresh.name());
        ASSERT_TRUE(clip) << fresh.name();
        EXPECT_EQ(clip->samples(), fresh.samples()) << fresh.name() << " is the same every run";
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->duration(), 0.02) << fresh.name();
        EXPECT_LT(clip->duration(), 2.5) << fresh.name();
        for (float s : clip->samples())
            ASSERT_TRUE(std::isfinite(s)) << fresh.name();
        EXPECT_GT(peak(*clip), 0.3f) << fresh.name();
        EXPECT_LE(peak(*clip), 0.9f + 1e-6f) << fresh.name() << " leaves headroom for mixing";
        if (fresh.name() == "engine") continue;
        EXPECT_LT(std::fabs(clip->samples().front()), 0.01f) << fresh.name() << " starts without a click";
        EXPECT_LT(std::fabs(clip->samples().back()), 0.01f) << fresh.name() << " ends without a click";
    }
}

TEST(Synth, TheEngineHumLoopsWithoutASeam) {
    AudioClip hum = synth::engineHum(48000);
    float seam = std::fabs(hum.samples().front() - hum.samples().back());
    EXPECT_LT(seam, 2 * typicalStep(hum)) << "the step from the end to the start is an ordinary one";
}

TEST(Synth, EachCryHasItsOwnVoice) {
    for (int a = 0; a < synth::kCryVariants; ++a)
        for (int b = a + 1; b < synth::kCryVariants; ++b)
            EXPECT_NE(synth::cry(48000, a).samples(), synth::cry(48000, b).samples()) << a << " " << b;
    EXPECT_EQ(synth::cry(48000, 5).name(), "cry2") << "variants wrap around";
}

// With a sound device the library makes its clips on a thread of its own while the game reads them
// too: each is made once, whichever thread comes first, and reads the same; a library that goes
// while it is still making stops and waits.
TEST(Synth, TheLibraryMakesItsClipsAheadOnceEachWhilePlayReadsThem) {
    constexpr int kClips = 8;
    std::array<std::atomic<int>, kClips> made{};
    std::vector<std::shared_ptr<const AudioClip>> held;
    {
        AudioClipLibrary library;
        for (int i = 0; i < kClips; ++i)
            library.add(AudioClip::deferred("tone" + std::to_string(i), 48000, 1, 48000, [&made, i] {
                ++made[static_cast<std::size_t>(i)];
                return std::vector<float>(48000, 0.1f * static_cast<float>(i));
            }));
        library.prepareInBackground();
        for (int i = kClips - 1; i >= 0; --i) {
            held.push_back(library.find("tone" + std::to_string(i)));
            EXPECT_EQ(held.back()->samples().back(), 0.1f * static_cast<float>(i));
        }
    }
    for (int i = 0; i < kClips; ++i)
        EXPECT_EQ(made[static_cast<std::size_t>(i)].load(), 1) << "tone" << i;

    AudioClipLibrary leaving;
    leaving.addSynthesised(48000);
    leaving.prepareInBackground(); // goes at once: stopped and joined, nothing left running
}

} // namespace
