// What recording and checking a run cost. A window records every session in memory, so a frame's
// line must cost next to nothing; a recording made with --record digests the whole state once a
// second, so a digest of a level full of figures must stay well inside one frame's time.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "platform/replay/InputPlayback.h"
#include "platform/replay/RunFileWriter.h"
#include "platform/replay/StateDigest.h"
#include "platform/replay/StateDump.h"
#include "tests/support/ShippedScene.h"

using namespace platform;

namespace {

// A window's frames: every frame time differs, so no two frames share a line.
InputFrame windowFrame(long n) {
    InputFrame f;
    if (n % 300 < 200) f.hold(VirtualButton::Jump);
    if (n % 40 < 3)
        f.touches.push_back({0, {900.5f, 400.25f}, n % 40 == 0 ? TouchPhase::Began : TouchPhase::Held});
    f.pointer = {static_cast<float>(n % 1280), 360};
    return f;
}

float windowTime(long n) {
    return 1.0f / 60.0f + static_cast<float>(n % 13) * 1e-4f;
}

void RecordWindowFrame(benchmark::State& state) {
    std::string text;
    RunFileWriter writer({}, [&](std::string_view line) { text += line; });
    long n = 0;
    for (auto _ : state) {
        ++n;
        writer.frame(n, windowTime(n), windowFrame(n), {1280, 720});
    }
    state.counters["bytes/frame"] = static_cast<double>(text.size()) / static_cast<double>(n);
}
BENCHMARK(RecordWindowFrame);

void PlayBackWindowFrame(benchmark::State& state) {
    std::string text;
    RunFileWriter::Header header;
    header.frameTime = 1.0f / 60.0f;
    RunFileWriter writer(header, [&](std::string_view line) { text += line; });
    const long frames = 36000; // ten minutes
    for (long n = 1; n <= frames; ++n)
        writer.frame(n, windowTime(n), windowFrame(n), {1280, 720});
    writer.end(frames, "");
    RunFile file = *parseRunFile(text, "bench.rec").file;
    auto playback = std::make_unique<InputPlayback>(file);
    for (auto _ : state) {
        if (playback->upcomingFrame() > frames) {
            state.PauseTiming();
            playback = std::make_unique<InputPlayback>(file);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(playback->upcomingFrameTime());
        benchmark::DoNotOptimize(playback->next());
    }
}
BENCHMARK(PlayBackWindowFrame);

// A level's worth of the game's figures: 12 bones each, with bodies, colliders, hinges, sprites and
// the game's components.
template <bool Dump>
void Level(benchmark::State& state) {
    testing_support::ShippedScene game;
    game.addGameHolders();
    const SceneObject* figure = game.templates.find("figures/enemy");
    if (!figure) throw std::runtime_error(describeAll(game.templates.problems()));
    for (int i = 0; i < state.range(0); ++i)
        game.scene().instantiate(*figure, {static_cast<float>(i) * 2, 0, 0});
    game.frames(1);
    for (auto _ : state) {
        if constexpr (Dump) {
            benchmark::DoNotOptimize(dumpState(game.engine, nullptr).dump());
        } else {
            benchmark::DoNotOptimize(stateDigest(game.engine, nullptr));
        }
    }
    state.counters["objects"] = static_cast<double>(game.scene().allObjects().size());
}

// Once a second in a recording, and once per check in a replay.
void DigestLevel(benchmark::State& state) {
    Level<false>(state);
}
BENCHMARK(DigestLevel)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// Once, at the end of a run with --dump.
void DumpLevel(benchmark::State& state) {
    Level<true>(state);
}
BENCHMARK(DumpLevel)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
