/*
 * Drives the mixer directly, without a game or device, and checks what it renders and how its
 * voices live and end. Tests start a voice with play, keep the returned handle, change it through
 * update or stop, and render blocks to move time on. Time passes only when a test renders or
 * advances, so positions and endings can be worked out in frames. Most checks look at the left
 * channel, where constant clips make the expected level plain; sine clips serve where frequency,
 * position or timing matters. The last tests compare rendering with silent advancing and count how
 * often deferred samples are made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSynth.h"
#include "tests/audio/AudioClips.h"

using namespace platform;
using namespace testing_support;

namespace {

constexpr int kRate = 48000;

// Renders `frames` frames and returns the left channel.
std::vector<float> renderLeft(AudioMixer& mixer, int frames) {
    // Render fills interleaved channels, so the buffer needs frames times channels, and the left
    // samples sit at even indexes.
    std::vector<float> buf(static_cast<std::size_t>(frames) * AudioMixer::kChannels);
    mixer.render(buf.data(), frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i)
        left[i] = buf[2 * i];
    return left;
}

// Output frames until the voice ends, rendering in device-sized blocks.
int framesUntilEnd(AudioMixer& mixer, VoiceHandle voice, std::vector<float>* left = nullptr) {
    // The result is a multiple of 64, rounded up past the real end. The limit of ten seconds of
    // output makes a voice that never ends fail the caller's check instead of hanging the run.
    int total = 0;
    while (mixer.isPlaying(voice) && total < 10 * kRate) {
        std::vector<float> block = renderLeft(mixer, 64);
        if (left) left->insert(left->end(), block.begin(), block.end());
        total += 64;
    }
    return total;
}

// Counts steps from below zero to zero or above, once per cycle. A sine that starts at zero has no
// negative sample before it, so its first rise isn't counted; callers allow a small margin.
int risingZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

// The factor is the output rate divided by clip rate times pitch: 48000 / (24000 * 0.5) = 4, so
// 9600 clip frames last 38400 output frames.
struct PitchCase {
    float pitch;
    int clipRate;
    double lengthFactor; // output length over the clip's frame count
};

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, ResamplesSoLengthAndFrequencyFollowThePitch) {
    const PitchCase c = GetParam();
    const int frames = 9600;
    AudioMixer mixer({kRate, 8});
    auto clip = sineClip(400, frames, c.clipRate);
    VoiceSettings s;
    s.pitch = c.pitch;
    VoiceHandle v = mixer.play(clip, s);
    ASSERT_TRUE(v);
    std::vector<float> left;
    int played = framesUntilEnd(mixer, v, &left);
    // The margin is one block, since the helper can only count whole blocks of 64.
    EXPECT_NEAR(played, frames * c.lengthFactor, 64) << "the voice lasts as long as the pitch says";
    // The clip holds 80 cycles of its sine; resampled, they are all still there, only slower or faster.
    EXPECT_NEAR(risingZeroCrossings(left), 400.0 * frames / c.clipRate, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPitch,
                         ::testing::Values(PitchCase{0.5f, kRate, 2.0}, PitchCase{1, kRate, 1.0},
                                           PitchCase{2, kRate, 0.5}, PitchCase{1, kRate / 2, 2.0},
                                           PitchCase{0.5f, kRate / 2, 4.0}));

TEST(Mixer, VolumeGlobalVolumeAndMuteScaleTheSamples) {
    struct Case {
        float volume, global;
        bool muted;
        float expected;
    };
    // Expected is the clip's 0.4 times volume times global, or zero when muted: 0.4 * 0.5 * 0.5 =
    // 0.1.
    for (Case c : {Case{1, 1, false, 0.4f}, Case{0.5f, 1, false, 0.2f}, Case{1, 0.25f, false, 0.1f},
                   Case{0.5f, 0.5f, false, 0.1f}, Case{1, 0, false, 0}, Case{1, 1, true, 0}}) {
        AudioMixer mixer({kRate, 4});
        mixer.setGlobalVolume(c.global);
        VoiceSettings s;
        s.volume = c.volume;
        s.muted = c.muted;
        // The clip has only 480 frames; looping keeps it sounding through the 9600 rendered below,
        // so a zero at the end means silence and not a finished clip.
        s.loop = true;
        VoiceHandle v = mixer.play(constantClip(0.4f, 480), s);
        auto left = renderLeft(mixer, 9600); // the global volume glides there within a few ms
        EXPECT_NEAR(left.back(), c.expected, 1e-4) << c.volume << " " << c.global << " " << c.muted;
        EXPECT_TRUE(mixer.isPlaying(v)) << "a silenced voice keeps playing";
    }
}

TEST(Mixer, MuteKeepsTheVoiceRunningAndUnmuteBringsItBack) {
    AudioMixer mixer({kRate, 4});
    VoiceSettings s;
    VoiceHandle v = mixer.play(constantClip(0.4f, kRate), s);
    s.muted = true;
    // Changing the local settings does nothing to the voice until update hands them over.
    mixer.update(v, s);
    auto muted = renderLeft(mixer, 4800);
    EXPECT_NEAR(muted.back(), 0, 1e-6);
    // 4800 frames at 48000 per second are 0.1 s.
    EXPECT_NEAR(mixer.position(v), 0.1, 1e-3) << "time goes on while muted";
    s.muted = false;
    mixer.update(v, s);
    auto back = renderLeft(mixer, 4800);
    EXPECT_NEAR(back.back(), 0.4f, 1e-4);
    // Rising to 0.4 in steps below 0.01 takes more than 40 samples, so an instant unmute would
    // fail here.
    for (std::size_t i = 1; i < back.size(); ++i)
        ASSERT_LT(std::fabs(back[i] - back[i - 1]), 0.01f) << "unmuting fades in rather than clicking";
}

TEST(Mixer, OverlappingVoicesAddUpAndALoudPileUpStaysWithinRange) {
    AudioMixer mixer({kRate, 8});
    mixer.play(constantClip(0.3f, 4800), {});
    mixer.play(constantClip(0.2f, 4800), {});
    EXPECT_NEAR(renderLeft(mixer, 10).back(), 0.5f, 1e-5);

    AudioMixer loud({kRate, 8});
    // Six voices of 0.9 add up to 5.4, far outside the range of -1 to 1.
    for (int i = 0; i < 6; ++i)
        loud.play(constantClip(0.9f, 4800), {});
    float peak = renderLeft(loud, 10).back();
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.95f) << "limited, not wrapped or silenced";
}

TEST(Mixer, WhenVoicesRunOutTheLeastImportantGiveWay) {
    // Two slots are enough to force a choice on the third play. A lower priority number means a
    // more important sound.
    AudioMixer mixer({kRate, 2});
    auto clip = constantClip(0.1f, kRate);
    auto with = [](int priority) {
        VoiceSettings s;
        s.priority = priority;
        return s;
    };
    VoiceHandle important = mixer.play(clip, with(10));
    VoiceHandle minor = mixer.play(clip, with(200));
    VoiceHandle middle = mixer.play(clip, with(100));
    ASSERT_TRUE(middle);
    EXPECT_TRUE(mixer.isPlaying(important));
    EXPECT_FALSE(mixer.isPlaying(minor)) << "priority 200 gives way to 100";
    // All slots are held by more important voices, so play returns an empty handle and disturbs
    // neither of them.
    EXPECT_FALSE(mixer.play(clip, with(250))) << "a sound less important than every voice does not play";
    EXPECT_TRUE(mixer.isPlaying(important));
    EXPECT_TRUE(mixer.isPlaying(middle));

    // The new sound matches the 100 of the middle voice and takes its slot; the voice with
    // priority 10 isn't a candidate.
    VoiceHandle equal = mixer.play(clip, with(100));
    EXPECT_TRUE(equal) << "among equals the newest sound wins";
    EXPECT_FALSE(mixer.isPlaying(middle));
    EXPECT_TRUE(mixer.isPlaying(important));
    EXPECT_EQ(mixer.playingVoices(), 2);
}

TEST(Mixer, PitchChangesOnAPlayingVoiceGlide) {
    AudioMixer mixer({kRate, 2});
    VoiceSettings s;
    s.loop = true;
    // The one-second clip is much longer than the 5280 frames rendered in this test, so the
    // position never wraps and the differences below stay meaningful.
    VoiceHandle v = mixer.play(sineClip(200, kRate), s);
    renderLeft(mixer, 480);
    s.pitch = 0.5f;
    mixer.update(v, s);
    double last = mixer.position(v);
    // Speed is measured in clip frames per output frame; the voice starts at pitch 1, so that is
    // the first bound.
    double lastStep = 1;
    for (int i = 0; i < 200; ++i) {
        renderLeft(mixer, 24);
        double now = mixer.position(v);
        // Positions are in seconds: an advance of 0.00025 s over 24 output frames is 12 clip
        // frames, a speed of 0.5.
        double step = (now - last) * kRate / 24;
        ASSERT_LE(step, lastStep + 1e-6) << "the speed only falls";
        ASSERT_GT(step, lastStep - 0.1) << "and never jumps";
        last = now;
        lastStep = step;
    }
    EXPECT_NEAR(lastStep, 0.5, 1e-3);
}

TEST(Mixer, PitchZeroHoldsTheVoiceStillAndSilent) {
    AudioMixer mixer({kRate, 2});
    VoiceSettings s;
    VoiceHandle v = mixer.play(constantClip(0.5f, kRate), s);
    renderLeft(mixer, 480);
    s.pitch = 0;
    mixer.update(v, s);
    // Gives the glide to zero and the fade time to finish before the position is taken as held;
    // measured earlier, it could still be moving.
    auto paused = renderLeft(mixer, 9600);
    // A constant clip shows this best: a voice merely frozen would keep putting out 0.5.
    EXPECT_NEAR(paused.back(), 0, 1e-6) << "no held offset while paused";
    double held = mixer.position(v);
    renderLeft(mixer, 4800);
    EXPECT_NEAR(mixer.position(v), held, 1e-9);
    EXPECT_TRUE(mixer.isPlaying(v));
    s.pitch = 1;
    mixer.update(v, s);
    EXPECT_NEAR(renderLeft(mixer, 4800).back(), 0.5f, 1e-4);
}

TEST(Mixer, StopFadesOutAtOnceAndFreesTheVoice) {
    AudioMixer mixer({kRate, 1});
    VoiceHandle v = mixer.play(constantClip(0.5f, kRate), {});
    // Lets the voice sound first, so that there is a level to fade from.
    renderLeft(mixer, 100);
    mixer.stop(v);
    // The handle stops counting as playing at once, although the fade is still to be rendered.
    EXPECT_FALSE(mixer.isPlaying(v));
    auto tail = renderLeft(mixer, 480);
    EXPECT_GT(tail.front(), 0.4f) << "a short fade, not a cut";
    EXPECT_EQ(tail.back(), 0);
    VoiceSettings low;
    // A high number ranks low, and the mixer has just one slot, so this sound depends on that slot
    // having been given up.
    low.priority = 256;
    EXPECT_TRUE(mixer.play(constantClip(0.5f, 10), low)) << "the stopped voice is free again";
}

TEST(Mixer, LoopingVoicesWrapAndOthersEndWithTheirClip) {
    AudioMixer mixer({kRate, 2});
    VoiceSettings looping;
    looping.loop = true;
    VoiceHandle loop = mixer.play(constantClip(0.1f, 480), looping);
    VoiceHandle once = mixer.play(constantClip(0.1f, 480), {});
    // 4920 frames are ten passes of the 480-frame clip plus 120, so the loop stands at 120 / 48000
    // = 0.0025 s, while the other voice ended after its single pass.
    renderLeft(mixer, 4800 + 120);
    EXPECT_TRUE(mixer.isPlaying(loop));
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_NEAR(mixer.position(loop), 120.0 / kRate, 1e-6);
}

TEST(Mixer, StaleHandlesAndBadInputAreHarmless) {
    AudioMixer mixer({kRate, 1});
    EXPECT_FALSE(mixer.play(nullptr, {}));
    // A default-made clip has nothing to play and is refused like a null one.
    EXPECT_FALSE(mixer.play(std::make_shared<const AudioClip>(), {}));
    // A default handle names no voice: update and stop ignore it, and its position reads -1.
    VoiceHandle none;
    mixer.update(none, {});
    mixer.stop(none);
    EXPECT_FALSE(mixer.isPlaying(none));
    EXPECT_EQ(mixer.position(none), -1);
    VoiceSettings wild;
    // A NaN pitch would spoil the position and every sample after it if it were used as given.
    wild.pitch = NAN;
    wild.volume = 1e9f;
    VoiceHandle v = mixer.play(constantClip(0.5f, 480), wild);
    auto out = renderLeft(mixer, 100);
    EXPECT_TRUE(std::isfinite(out.back()));
    EXPECT_LE(out.back(), 0.5f + 1e-6) << "volume is capped at 1";
    EXPECT_TRUE(mixer.isPlaying(v));
}

} // namespace

namespace {

// A mixer that nobody hears moves time on without mixing; everything that waits for a sound (voices
// ending, slots freed and taken over, positions) must come out exactly as when it renders.
TEST(Mixer, AdvancingWithoutSoundKeepsTimeExactlyAsRendering) {
    // Three slots for forty plays make voices compete, so the choice of which voice gives way is
    // compared as well.
    AudioMixer heard({kRate, 3}), silent({kRate, 3});
    auto shortClip = sineClip(300, 2000, 44100);
    auto longClip = sineClip(200, 30000);
    // Sized for 512, the largest block in the list below; a bigger block there needs a bigger
    // buffer here.
    std::vector<float> buf(512 * AudioMixer::kChannels);
    std::vector<VoiceHandle> a, b;
    // Runs the same call on both mixers and stores the handles at the same index, so a[i] and b[i]
    // always stand for the same play.
    auto both = [&](auto&& f) {
        a.push_back(f(heard));
        b.push_back(f(silent));
    };
    // Block sizes differ widely, down to a single frame, so endings fall at different places
    // within a block.
    int blocks[] = {1, 64, 511, 7, 512, 300, 3, 129};
    for (int round = 0; round < 40; ++round) {
        VoiceSettings s;
        // Pitch runs from 0.5 to 2 in steps of 0.25, repeating every seven rounds.
        s.pitch = 0.5f + 0.25f * static_cast<float>(round % 7);
        s.loop = round % 5 == 0;
        s.priority = 100 + 40 * (round % 3);
        both([&](AudioMixer& m) { return m.play(round % 2 ? shortClip : longClip, s); });
        if (round % 3 == 0) {
            s.pitch *= 1.7f;
            // The index never exceeds the current round, so the handle exists, but its voice may
            // be long gone; both mixers must then treat the stale handle alike.
            heard.update(a[round / 2], s);
            silent.update(b[round / 2], s);
        }
        if (round % 4 == 1) {
            heard.stop(a[round / 3]);
            silent.stop(b[round / 3]);
        }
        if (round == 20) {
            heard.setGlobalVolume(0.3f);
            silent.setGlobalVolume(0.3f);
        }
        int n = blocks[round % 8];
        heard.render(buf.data(), n);
        silent.advance(n);
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(heard.isPlaying(a[i]), silent.isPlaying(b[i])) << "round " << round << " voice " << i;
            ASSERT_EQ(a[i], b[i]) << "the same slots are taken";
            // Compared exactly, without a margin: any small difference in how the two paths add up
            // time would grow over the rounds.
            ASSERT_EQ(heard.position(a[i]), silent.position(b[i]));
        }
        ASSERT_EQ(heard.playingVoices(), silent.playingVoices());
    }
}

// The built-in sounds are deferred: a run that nothing listens to plays them to their ends on time
// without making a sample; the first render makes each once, and the copies in the library share it.
TEST(Mixer, DeferredClipsAreMadeOnlyWhenMixedAndThenOnce) {
    // Counts calls of the function that makes the samples; it captures this local by reference, so
    // the clip must not be made after the test returns.
    int made = 0;
    auto clip = std::make_shared<const AudioClip>(AudioClip::deferred("tone", kRate, 1, 4800, [&] {
        ++made;
        return std::vector<float>(4800, 0.5f);
    }));
    AudioMixer silent({kRate, 4});
    VoiceHandle v = silent.play(clip, {});
    // Stops one frame short of the clip's 4800, so that the single frame after it decides the end.
    silent.advance(4799);
    EXPECT_TRUE(silent.isPlaying(v));
    silent.advance(1);
    EXPECT_FALSE(silent.isPlaying(v)) << "ends on the clip's last frame, as a rendered voice does";
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(clip->made());

    AudioMixer heard({kRate, 4});
    // Copied before any sample exists, so the copy can only report made later if both share the
    // same state.
    AudioClip copy = *clip;
    VoiceHandle w = heard.play(clip, {});
    // 4800 is exactly 75 blocks of 64, so the helper's rounding adds nothing and the count can be
    // exact.
    EXPECT_EQ(framesUntilEnd(heard, w), 4800);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(copy.made()) << "a copy shares the samples";
    EXPECT_EQ(copy.samples().size(), 4800u);
    EXPECT_EQ(made, 1);

    // A device's mixer makes a clip as it starts, on the game's thread.
    AudioMixer device({kRate, 4});
    // Must be set before play, because the clip is then made inside that call; no render follows
    // here.
    device.setPrepareClipsOnPlay(true);
    AudioClip cry = synth::cry(kRate, 2);
    EXPECT_FALSE(cry.made());
    // The mixer gets a copy in its own pointer, and the making still shows in the local clip.
    device.play(std::make_shared<const AudioClip>(cry), {});
    EXPECT_TRUE(cry.made());
    EXPECT_EQ(cry.samples().size(), cry.frames());
}

} // namespace
