/*
 * Checks that a few ground points become a smoothed surface and three meshes, and that the outline
 * tracer can walk each mesh back into a single closed path. The tracer depends on how vertices are
 * numbered, so this ties the mesh builder to it. Points that do not advance and the ends of a
 * repeating tile are covered too.
 */
#include <gtest/gtest.h>

#include "game/ground/OutlineTracer.h"
#include "platform/terrain/GroundMesh.h"

using namespace platform;
using namespace ragride;

TEST(GroundMesh, EveryMeshTracesToOneClosedOutlineAlongTheSurface) {
    GroundShape shape;
    shape.points = {{-20, 0}, {0, 1}, {10, 4}, {18, 2}, {30, 2}};
    GroundMeshes m = buildGroundMeshes(shape);
    std::vector<Vec2> surface = smoothSurface(shape);
    ASSERT_GT(surface.size(), shape.points.size()) << "smoothing adds points";
    for (std::size_t i = 1; i < surface.size(); ++i)
        ASSERT_GT(surface[i].x, surface[i - 1].x);

    for (const MeshData* mesh : {&m.stripe, &m.body, &m.grass}) {
        OutlineTrace trace = traceOutlines(mesh->triangles, mesh->vertices);
        EXPECT_EQ(trace.error, "");
        ASSERT_EQ(trace.paths.size(), 1u);
        EXPECT_EQ(trace.paths[0].size(), mesh->vertices.size()) << "every vertex lies on the outline";
    }
    // The body reaches down to its flat underside.
    OutlineTrace body = traceOutlines(m.body.triangles, m.body.vertices);
    // The search starts from 0, so the equality below can only hold for a bottom at or under zero.
    float lowest = 0;
    for (auto& p : body.paths[0])
        lowest = std::min(lowest, p.y);
    EXPECT_EQ(lowest, shape.bottom);
}

TEST(GroundMesh, TooFewPointsGiveNoMesh) {
    GroundShape shape;
    shape.points = {{0, 0}, {-1, 2}}; // the second point does not advance
    EXPECT_TRUE(buildGroundMeshes(shape).body.vertices.empty());
}

TEST(GroundMesh, AHillTileEndsWhereTheNextOneBeginsSoTheRepeatHasNoSeam) {
    std::vector<Vec2> points = {{2, 1}, {6, 3}, {11, 0.5f}, {15, 2}};
    std::vector<Vec2> tile = smoothLoop(points, 16, 4);
    ASSERT_GT(tile.size(), points.size());
    EXPECT_EQ(tile.front(), Vec2(2, 1));
    // The first point's x of 2 plus the width of 16 gives 18.
    EXPECT_EQ(tile.back(), Vec2(18, 1)) << "one width on, at the first point's height";
    for (std::size_t i = 1; i < tile.size(); ++i)
        ASSERT_GT(tile[i].x, tile[i - 1].x);
    // A width of zero leaves nothing to repeat.
    EXPECT_TRUE(smoothLoop(points, 0, 4).empty());
}
