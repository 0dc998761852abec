// How long drawing takes off-screen (the software renderer, the slowest path the game draws with):
// the game scene with level 0 and its interface at 1280x720 (ends with its frame rate beside the
// goal of 60 frames a second), the sandbox scene, a crowd of sprites, and the user interface's input
// pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/Goals.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "tests/support/PresentedGame.h"
#include "tests/support/ShippedScene.h"

using namespace platform;

namespace {

// The shipped game's services, drawn into a frame of the default window size.
struct Drawn : testing_support::ShippedScene {
    std::unique_ptr<Presentation> presentation =
        testing_support::offscreenPresentation(engine, loop, 1280, 720);

    void loadSandbox() {
        engine.setSceneBuilder([this](Scene& scene, int) { return buildSandbox(scene); });
        if (!engine.loadSceneNow(0)) throw std::runtime_error(problemText());
    }
    void draw() { presentation->drawNow(); }
};

// Level 0 a few seconds into a run, the figures scattered and the interface up.
void BM_DrawLevel(benchmark::State& state) {
    Drawn d;
    if (!d.engine.loadSceneNow(2)) throw std::runtime_error(d.problemText());
    d.presentation->script().hold("Jump");
    d.frames(240);
    for (auto _ : state)
        d.draw();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawLevel)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_DrawSandbox(benchmark::State& state) {
    Drawn d;
    d.loadSandbox();
    d.frames(30);
    for (auto _ : state)
        d.draw();
}
BENCHMARK(BM_DrawSandbox)->Unit(benchmark::kMillisecond);

void BM_DrawSprites(benchmark::State& state) {
    Drawn d;
    auto& cam = d.scene().createObject("cam");
    cam.add<Camera>().halfHeight = 10;
    for (int i = 0; i < state.range(0); ++i) {
        auto& o = d.scene().createObject("s");
        o.setPosition({static_cast<float>(i % 40) - 20, static_cast<float>(i / 40 % 20) - 10, 0});
        o.setRotation(static_cast<float>(i * 7));
        auto& s = o.add<Sprite>();
        s.shape = i % 2 ? SpriteShape::Capsule : SpriteShape::Circle;
        s.size = {0.3f, 1};
        s.color = {0.1f, 0.1f, 0.1f, 1};
    }
    for (auto _ : state)
        d.draw();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawSprites)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The input pass runs every frame, drawn or not: lay out and hit-test the sandbox's interface.
void BM_InterfaceInput(benchmark::State& state) {
    Drawn d;
    d.loadSandbox();
    d.time().timeScale = 0; // paused, so that no physics step joins the frame
    d.presentation->script().touchDown(1, {1100, 600});
    for (auto _ : state)
        d.frames(1);
}
BENCHMARK(BM_InterfaceInput)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (auto* level = reporter.find("BM_DrawLevel"); level && level->time > 0)
        bench::printGoal("level frame, software renderer 1280x720", 1000 / level->time, "fps", ">=", 60);
    benchmark::Shutdown();
    return 0;
}
