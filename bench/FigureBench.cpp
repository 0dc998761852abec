// What the game's figures cost: placing one (its figure root assembles it: foot joints, 78 ignored
// collider pairs, the bones wired), and a physics step with a pile of limp figures tumbling on the
// ground, each bone measuring its contacts. A level holds a dozen figures and the creation mode drops
// them one at a time, so a placement must stay far below a frame, and a step with thirty limp
// figures well within the 20 ms a step may take.
#include <benchmark/benchmark.h>

#include "game/ragdoll/Enemy.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using namespace testing_support;

namespace {

// The game scene's holders and a ground, without the scene file's level.
struct Pile {
    ShippedScene game;
    const SceneObject* figure = nullptr;

    Pile() {
        figure = game.templates.find("figures/enemy");
        if (!figure) throw std::runtime_error("no figures/enemy template");
        game.addGameHolders();
        game.ground(0, 200);
        game.steps(1);
    }
};

void PlaceFigure(benchmark::State& state) {
    Pile pile;
    float x = -190;
    for (auto _ : state) {
        SceneObject& f = pile.game.scene().instantiate(*pile.figure, {x, 0.3f, 0});
        benchmark::DoNotOptimize(&f);
        state.PauseTiming();
        x = x > 190 ? -190 : x + 5;
        pile.game.scene().destroy(f);
        pile.game.scene().flushDestroys();
        state.ResumeTiming();
    }
}
BENCHMARK(PlaceFigure)->Unit(benchmark::kMicrosecond);

void StepWithLimpFigures(benchmark::State& state) {
    Pile pile;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // In piles of three, dropped onto each other, so that bones keep meeting bones and ground.
        SceneObject& f = pile.game.scene().instantiate(
            *pile.figure, {static_cast<float>(i / 3) * 6 - 30, 0.3f + (i % 3) * 2.5f, 0},
            static_cast<float>(i * 37 % 360));
        f.get<ragride::Enemy>()->UpStandStick();
    }
    pile.game.steps(10);
    for (auto _ : state)
        pile.game.steps(1);
    state.counters["bones"] = count * 12;
}
BENCHMARK(StepWithLimpFigures)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
