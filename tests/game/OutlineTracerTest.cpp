#include <gtest/gtest.h>

#include "game/ground/OutlineTracer.h"

using namespace platform;
using namespace ragride;

namespace {

// Vertices of a unit grid of quads: quad q uses 4q..4q+3 (or shifted by `gap` for the later quads).
std::vector<Vec3> quadVertices(int quads, float spacing = 3) {
    std::vector<Vec3> v;
    for (int q = 0; q < quads; ++q) {
        float x = q * spacing;
        v.insert(v.end(), {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}});
    }
    return v;
}

std::vector<int> quad(int base) {
    return {base, base + 1, base + 2, base, base + 2, base + 3};
}

TEST(OutlineTracer, AQuadGivesOnePathOfItsFourCorners) {
    auto trace = traceOutlines(quad(0), quadVertices(1));
    EXPECT_EQ(trace.error, "");
    ASSERT_EQ(trace.paths.size(), 1u);
    EXPECT_EQ(trace.paths[0], (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

TEST(OutlineTracer, SeparateOutlinesAreFoundOnlyWhenNumberedWithoutGaps) {
    std::vector<int> two = quad(0);
    auto second = quad(4);
    two.insert(two.end(), second.begin(), second.end());
    auto both = traceOutlines(two, quadVertices(2));
    ASSERT_EQ(both.paths.size(), 2u);
    EXPECT_EQ(both.paths[1].front(), Vec2(3, 0)) << "the second path starts at vertex 4";

    // Numbered 0-3 and 5-8: nothing starts at vertex 4, so only the first outline is traced.
    auto vertices = quadVertices(1);
    vertices.push_back({50, 50});
    for (auto& p : quadVertices(1))
        vertices.push_back({p.x + 3, p.y});
    std::vector<int> gapped = quad(0);
    auto shifted = quad(5);
    gapped.insert(gapped.end(), shifted.begin(), shifted.end());
    auto gap = traceOutlines(gapped, vertices);
    EXPECT_EQ(gap.error, "");
    EXPECT_EQ(gap.paths.size(), 1u);
}

TEST(OutlineTracer, AHoleNumberedLastIsTheSecondPath) {
    // A square ring: outer corners 0-3, inner corners 4-7, eight triangles between them.
    std::vector<Vec3> v = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}};
    std::vector<int> t = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    auto trace = traceOutlines(t, v);
    EXPECT_EQ(trace.error, "");
    ASSERT_EQ(trace.paths.size(), 2u);
    EXPECT_EQ(trace.paths[0].size(), 4u);
    EXPECT_EQ(trace.paths[1].size(), 4u);
    EXPECT_EQ(trace.paths[0][0], Vec2(0, 0));
    // The hole starts at vertex 4 and runs against the outer outline's winding.
    EXPECT_EQ(trace.paths[1][0], Vec2(1, 1));
    EXPECT_EQ(trace.paths[1][1], Vec2(1, 3));
}

TEST(OutlineTracer, BrokenMeshesEndWithAnErrorAndKeepEarlierPaths) {
    // Vertex 0 is not on the outline at all.
    auto noZero = traceOutlines({1, 2, 3}, quadVertices(1));
    EXPECT_TRUE(noZero.paths.empty());
    EXPECT_NE(noZero.error.find("vertex 0"), std::string::npos);

    // Two triangles that touch only at vertex 0: vertex 0 keeps one of its two outgoing edges, so the
    // walk from vertex 3 runs into the first triangle and never comes back; the bound ends it.
    std::vector<Vec3> bow = {{0, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    auto touching = traceOutlines({0, 1, 2, 0, 4, 3}, bow);
    ASSERT_EQ(touching.paths.size(), 1u);
    EXPECT_NE(touching.error.find("does not close"), std::string::npos) << touching.error;
    EXPECT_TRUE(traceOutlines({}, {}).paths.empty());
}

} // namespace
