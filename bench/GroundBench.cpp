// The ground of a level as it loads: a ground curve becomes its meshes, and the ground body's outline
// is traced into its collider. A level's ground must load in well under a frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/ground/OutlineTracer.h"
#include "platform/terrain/GroundMesh.h"

namespace {

platform::GroundShape rollingGround(int points) {
    platform::GroundShape shape;
    for (int i = 0; i < points; ++i) {
        float x = static_cast<float>(i) * 12;
        shape.points.push_back({x, 3 * std::sin(x * 0.05f) + std::sin(x * 0.31f)});
    }
    return shape;
}

// Curve to meshes, for a ground of state.range(0) edited points (12 m apart).
void BM_GroundMeshes(benchmark::State& state) {
    platform::GroundShape shape = rollingGround(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::buildGroundMeshes(shape));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroundMeshes)->Arg(30)->Arg(300);

// Tracing the ground body's outline, as its collider is made at the level's load.
void BM_TraceGroundBody(benchmark::State& state) {
    platform::GroundMeshes meshes =
        platform::buildGroundMeshes(rollingGround(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        ragride::OutlineTrace trace = ragride::traceOutlines(meshes.body.triangles, meshes.body.vertices);
        if (trace.paths.size() != 1) state.SkipWithError("the ground body did not trace to one outline");
        benchmark::DoNotOptimize(trace);
    }
    state.counters["vertices"] = static_cast<double>(meshes.body.vertices.size());
}
BENCHMARK(BM_TraceGroundBody)->Arg(30)->Arg(300);

} // namespace

BENCHMARK_MAIN();
