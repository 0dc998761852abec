// What recording and checking a run cost. A window records every session in memory, so a frame's
// line must cost next to nothing; a recording made with --record digests the whole state once a
// second, so a digest of a level full of figures must stay well inside one frame's time.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "platform/data/TemplateLibrary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/replay/InputPlayback.h"
#include "platform/replay/RunFileWriter.h"
#include "platform/replay/StateDigest.h"
#include "platform/replay/StateDump.h"
#include "platform/runtime/EngineTypes.h"
#include "platform/runtime/PhysicsStage.h"
#include "tests/support/TestGame.h"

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

// A level's worth of figures: 12 bones each, with bodies, colliders and hinges.
template <bool Dump>
void Level(benchmark::State& state) {
    std::ifstream in(RAGRIDE_BENCH_DATA "/ragdoll12.json");
    std::stringstream figureText;
    figureText << in.rdbuf();
    ComponentRegistry registry;
    registerEngineTypes(registry);
    TemplateLibrary library(registry, "/nonexistent");
    const SceneObject* figure = library.addFromText("figures/ragdoll12", figureText.str());
    if (!figure) throw std::runtime_error(describeAll(library.problems()));

    PhysicsWorld world;
    testing_support::TestGame game;
    attachPhysics(game.engine, game.loop, world);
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
    game.engine.shutdown();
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
