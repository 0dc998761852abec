// What the game's figures cost: spawning one whole (the copy, its creation and set-ups, its figure
// root's assembly with 78 ignored collider pairs, its bodies, shapes and joints in the physics world)
// into an empty world and into a crowd of 200, placing one without its set-ups and joints, and a
// physics step with a pile of limp figures tumbling on the ground, each bone measuring its contacts.
// A level holds a dozen figures and the creation mode drops them one at a time, so a spawn must stay
// far below a frame, and a step with thirty limp figures well within the 20 ms a step may take. Ends
// with the spawn times beside their goals.
#include <benchmark/benchmark.h>

#include "bench/Goals.h"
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

// A whole spawn, as the creation mode drops a figure: instantiated, set up, its joints made.
void SpawnFigure(benchmark::State& state) {
    Pile pile;
    const int crowd = static_cast<int>(state.range(0));
    for (int i = 0; i < crowd; ++i)
        pile.game.scene().instantiate(*pile.figure,
                                      {static_cast<float>(i % 40) * 4 - 80, 0.3f + (i / 40) * 2.5f, 0});
    pile.game.steps(20);
    float x = 120;
    for (auto _ : state) {
        SceneObject& f = pile.game.scene().instantiate(*pile.figure, {x, 0.3f, 0});
        pile.game.scene().runSetUps();
        pile.game.world.makePendingJoints();
        benchmark::DoNotOptimize(&f);
        state.PauseTiming();
        x = x > 190 ? 120 : x + 5;
        pile.game.scene().destroy(f);
        pile.game.scene().flushDestroys();
        // A step now and then, as the game takes them: Box2D empties its buffer of moved shapes in
        // a step, and without one every destroyed shape searches all that were ever made.
        pile.game.steps(1);
        state.ResumeTiming();
    }
}
BENCHMARK(SpawnFigure)
    ->Arg(0)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (auto* empty = reporter.find("SpawnFigure/0"))
        bench::printGoal("spawn a 12-bone figure, empty world", empty->time, "us", "<=", 50);
    if (auto* crowd = reporter.find("SpawnFigure/200"))
        bench::printGoal("spawn a 12-bone figure, crowd of 200", crowd->time, "us", "<=", 100);
    benchmark::Shutdown();
    return 0;
}
