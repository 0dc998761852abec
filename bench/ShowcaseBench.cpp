// What the main menu's showcase costs per frame: the shipped menu scene run frame by frame (physics,
// the components, the interface pass and drawing off-screen with the software renderer), once as it
// ships and once with the showcase taken out (its track, the demo tractor and the parade). The
// difference is the showcase's share of a menu frame, which must stay a small part of the 16.7 ms a
// frame has at 60 frames per second.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "platform/core/Scene.h"
#include "tests/support/PresentedGame.h"
#include "tests/support/ShippedScene.h"

using namespace platform;

namespace {

struct Menu : testing_support::ShippedScene {
    std::unique_ptr<Presentation> presentation =
        testing_support::offscreenPresentation(engine, loop, 1280, 720);

    explicit Menu(bool showcase) {
        if (!engine.loadSceneNow(1)) throw std::runtime_error(problemText());
        if (!showcase) {
            std::vector<SceneObject*> gone;
            for (auto& root : scene().roots()) {
                const std::string& n = root->name;
                if (n == "Stage" || n == "DemoTractor" || n == "ParadeTractor") gone.push_back(root.get());
            }
            for (SceneObject* o : gone)
                scene().destroy(*o);
        }
        // Into the demo's stride: the tractor driving, the parade under way.
        for (int i = 0; i < 120; ++i)
            frame();
    }
    void frame() {
        loop.runFrame(1.0f / 60.0f);
        presentation->drawNow();
    }
};

const char* label(const benchmark::State& state) {
    return state.range(0) ? "with the showcase" : "without the showcase";
}

// A whole frame: the simulation and the drawing.
void BM_MenuFrame(benchmark::State& state) {
    Menu menu(state.range(0) != 0);
    for (auto _ : state)
        menu.frame();
    state.SetLabel(label(state));
}
BENCHMARK(BM_MenuFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Its two halves apart: the frame loop without drawing, and drawing alone.
void BM_MenuSimulation(benchmark::State& state) {
    Menu menu(state.range(0) != 0);
    for (auto _ : state)
        menu.loop.runFrame(1.0f / 60.0f);
    state.SetLabel(label(state));
}
BENCHMARK(BM_MenuSimulation)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MenuDrawing(benchmark::State& state) {
    Menu menu(state.range(0) != 0);
    for (auto _ : state)
        menu.presentation->drawNow();
    state.SetLabel(label(state));
}
BENCHMARK(BM_MenuDrawing)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
