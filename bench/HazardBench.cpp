// What a chain reaction of TNT costs: the first crate's blast finds the others through the physics
// world's circle query, and each crate it reaches runs its own blast inside the first one's loop, so
// the whole chain goes off in the one frame. Measured: that frame (the blasts, their smoke and
// explosion objects, the physics step with the force fields on) and the next ones while the fields
// throw the crates' neighbours about. The shipped crate is used, among limp figures, as in a level;
// twenty crates must go off well within a 16 ms frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/hazards/ItemsTnt.h"
#include "game/ragdoll/Enemy.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using namespace testing_support;

namespace {

struct Quarry {
    ShippedScene game;
    std::vector<ragride::ItemsTnt*> crates;

    explicit Quarry(int count) {
        const SceneObject* crate = game.templates.find("props/tnt");
        const SceneObject* figure = game.templates.find("figures/enemy");
        if (!crate || !figure) throw std::runtime_error("no props/tnt or figures/enemy template");
        game.addGameHolders();
        game.ground(0, 200);
        // Stacks five crates wide, as high as it takes, with a figure beside each stack.
        for (int i = 0; i < count; ++i) {
            int stack = i / 10, inStack = i % 10;
            float x = static_cast<float>(stack) * 14 + static_cast<float>(inStack % 5) * 1.6f;
            float y = 0.8f + static_cast<float>(inStack / 5) * 1.6f;
            SceneObject& c = game.scene().instantiate(*crate, {x, y, 0});
            crates.push_back(c.get<ragride::ItemsTnt>());
        }
        for (int stack = 0; stack <= (count - 1) / 10; ++stack) {
            float x = static_cast<float>(stack) * 14;
            game.scene().instantiate(*figure, {x - 3, 0.05f, 0});
            game.scene().instantiate(*figure, {x + 10, 0.05f, 0});
        }
        game.steps(30);
    }
};

void ChainOfCrates(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int framesAfter = static_cast<int>(state.range(1));
    std::unique_ptr<Quarry> quarry;
    for (auto _ : state) {
        state.PauseTiming();
        quarry = std::make_unique<Quarry>(count);
        state.ResumeTiming();
        quarry->crates.front()->Boom();
        quarry->game.steps(1 + framesAfter);
        state.PauseTiming();
        for (auto* c : quarry->crates) {
            if (!c->_on) state.SkipWithError("a crate of the chain stayed armed");
        }
        quarry.reset();
        state.ResumeTiming();
    }
    state.counters["crates"] = count;
}
// The frame of the blast alone, then with the five frames the force fields are on.
BENCHMARK(ChainOfCrates)
    ->Args({20, 0})
    ->Args({20, 5})
    ->Args({6, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();
