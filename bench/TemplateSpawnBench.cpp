// What a spawned figure costs: reading its file once, copying the template, and placing copies in a
// scene with a physics world, where each bone makes its Box2D body, shape and joint and the figure
// root assembles the figure. The figure is the game's own enemy template. A level places dozens of
// figures at load and the creation mode drops them one by one, so a spawn must stay far below a
// millisecond.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "tests/support/Executable.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using testing_support::ShippedFiles;
using testing_support::ShippedScene;

namespace {

const char* const kFigure = "figures/enemy";

const SceneObject& shippedFigure(ShippedFiles& files) {
    const SceneObject* figure = files.templates.find(kFigure);
    if (!figure) throw std::runtime_error(describeAll(files.templates.problems()));
    return *figure;
}

// Parsing the file and building the template from it, as the first spawn of a kind does.
void ReadFigureFile(benchmark::State& state) {
    ShippedFiles files;
    TemplateLibrary library(files.registry, "/nonexistent");
    std::string text = testing_support::readFile(ShippedFiles::assetsFolder() / "templates" /
                                                 (std::string(kFigure) + ".json"));
    for (auto _ : state)
        benchmark::DoNotOptimize(library.addFromText(kFigure, text));
}
BENCHMARK(ReadFigureFile)->Unit(benchmark::kMicrosecond);

// The deep copy with its links remapped, outside any scene.
void CloneFigure(benchmark::State& state) {
    ShippedFiles files;
    const SceneObject& figure = shippedFigure(files);
    for (auto _ : state)
        benchmark::DoNotOptimize(figure.clone());
}
BENCHMARK(CloneFigure)->Unit(benchmark::kMicrosecond);

// A thousand figures placed in a live scene (bodies, colliders and joints made in the physics
// world, each figure assembled by its root), then cleared away off the clock.
void SpawnFigures(benchmark::State& state) {
    ShippedScene game;
    game.addGameHolders();
    const SceneObject& figure = shippedFigure(game);
    const int count = static_cast<int>(state.range(0));
    std::vector<SceneObject*> placed;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            placed.push_back(&game.scene().instantiate(
                figure, {static_cast<float>(i % 50) * 2, static_cast<float>(i / 50) * 6, 0}));
        state.PauseTiming();
        // A frame first, as a game would run one: Box2D empties its buffer of moved shapes in a
        // step, and without one every destroyed shape searches all that were ever made.
        game.frames(1);
        for (SceneObject* f : placed)
            game.scene().destroy(*f);
        placed.clear();
        game.scene().flushDestroys();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_figure_us"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(SpawnFigures)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
