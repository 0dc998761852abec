// How long drawing takes off-screen (the software renderer, the slowest path the game draws with):
// the sandbox scene, a crowd of sprites, and the user interface's input pass.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Sandbox.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Presentation.h"
#include "tests/support/TestGame.h"

using namespace platform;

namespace {

struct Drawn : testing_support::TestGame {
    std::unique_ptr<Presentation> presentation;
    Drawn() {
        PresentationSettings s;
        s.output = PresentationSettings::Output::Offscreen;
        std::string error;
        presentation = Presentation::create(engine, loop, s, error);
    }
    void draw() { presentation->drawNow(); }
};

void BM_DrawSandbox(benchmark::State& state) {
    Drawn d;
    ragride::buildSandbox(d.scene());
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
    ragride::buildSandbox(d.scene());
    d.presentation->script().touchDown(1, {1100, 600});
    for (auto _ : state)
        d.frames(1);
}
BENCHMARK(BM_InterfaceInput)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
