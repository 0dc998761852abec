// What a spawned figure costs: reading its file once, copying the template, and placing copies in a
// scene with a physics world, where each bone makes its Box2D body, shape and joint. A level places
// dozens of figures at load and the creation mode drops them one by one, so a spawn must stay far
// below a millisecond.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "platform/data/TemplateLibrary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/EngineTypes.h"
#include "platform/runtime/PhysicsStage.h"
#include "tests/support/TestGame.h"

using namespace platform;

namespace {

std::string figureText() {
    std::ifstream in(RAGRIDE_BENCH_DATA "/ragdoll12.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Figures {
    ComponentRegistry registry;
    std::unique_ptr<TemplateLibrary> library;
    const SceneObject* figure = nullptr;

    Figures() {
        registerEngineTypes(registry);
        library = std::make_unique<TemplateLibrary>(registry, "/nonexistent");
        figure = library->addFromText("figures/ragdoll12", figureText());
        if (!figure) throw std::runtime_error(describeAll(library->problems()));
    }
};

// Parsing the file and building the template from it, as the first spawn of a kind does.
void ReadFigureFile(benchmark::State& state) {
    ComponentRegistry registry;
    registerEngineTypes(registry);
    TemplateLibrary library(registry, "/nonexistent");
    std::string text = figureText();
    for (auto _ : state)
        benchmark::DoNotOptimize(library.addFromText("figures/ragdoll12", text));
}
BENCHMARK(ReadFigureFile)->Unit(benchmark::kMicrosecond);

// The deep copy with its links remapped, outside any scene.
void CloneFigure(benchmark::State& state) {
    Figures f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.figure->clone());
}
BENCHMARK(CloneFigure)->Unit(benchmark::kMicrosecond);

// A thousand figures placed in a live scene (bodies, colliders and joints made in the physics
// world), then cleared away off the clock.
void SpawnFigures(benchmark::State& state) {
    Figures f;
    testing_support::TestGame game;
    PhysicsWorld world;
    attachPhysics(game.engine, game.loop, world);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            game.scene().instantiate(*f.figure,
                                     {static_cast<float>(i % 50) * 2, static_cast<float>(i / 50) * 3, 0});
        state.PauseTiming();
        // A frame first, as a game would run one: Box2D empties its buffer of moved shapes in a
        // step, and without one every destroyed shape searches all that were ever made.
        game.frames(1);
        for (auto& root : game.scene().roots())
            game.scene().destroy(*root);
        game.scene().flushDestroys();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_figure_us"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    game.engine.shutdown();
}
BENCHMARK(SpawnFigures)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
