// How much of a frame the mixer and the animators take: the mixer must keep far ahead of the
// device on the audio thread, and a level's animated figures must stay a small part of a frame.
#include <benchmark/benchmark.h>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "tests/support/TestGame.h"

using namespace platform;

namespace {

std::shared_ptr<const AudioClip> noiseClip(int frames, int channels) {
    std::vector<float> s(static_cast<std::size_t>(frames) * channels);
    unsigned x = 12345;
    for (float& v : s) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<float>(x >> 8) / 16777216.0f - 0.5f;
    }
    return std::make_shared<const AudioClip>("noise", 44100, channels, std::move(s));
}

// One device buffer of 1024 frames with every voice busy at an off-grid pitch (the slow path).
void MixerRender(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    AudioMixer mixer({48000, voices});
    auto mono = noiseClip(44100, 1);
    auto stereo = noiseClip(44100, 2);
    VoiceSettings s;
    s.loop = true;
    for (int i = 0; i < voices; ++i) {
        s.pitch = 0.4f + 0.05f * i;
        mixer.play(i % 2 ? stereo : mono, s);
    }
    std::vector<float> out(1024 * AudioMixer::kChannels);
    for (auto _ : state) {
        mixer.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    state.counters["realtime_x"] =
        benchmark::Counter(1024.0 / 48000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MixerRender)->Arg(1)->Arg(8)->Arg(32);

// Frames of a scene with `figures` running figures, each with a looping clip of 12 tracks.
void AnimatedFigures(benchmark::State& state) {
    testing_support::TestGame game;
    const int figures = static_cast<int>(state.range(0));
    AnimationClip run;
    run.loop = true;
    for (int b = 0; b < 12; ++b) {
        AnimationTrack t;
        t.path = "bone" + std::to_string(b);
        t.property = AnimatedProperty::Rotation;
        t.curve = Curve({{0, 0}, {0.3f, 40}, {0.6f, -40}, {1, 0}});
        run.tracks.push_back(t);
    }
    for (int f = 0; f < figures; ++f) {
        SceneObject& root = game.scene().createObject("figure");
        for (int b = 0; b < 12; ++b)
            root.createChild("bone" + std::to_string(b));
        root.add<Animator>().clips = {run};
    }
    game.frames(1);
    for (auto _ : state)
        game.frames(1);
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(AnimatedFigures)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
