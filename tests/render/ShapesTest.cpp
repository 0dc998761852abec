/*
 * Checks outlines, cuts and triangle splits of shapes by their areas, so the tests do not depend
 * on the exact points returned. Outlines and cut pieces are measured with signedArea, index lists
 * with triangleArea. Curved shapes get a wider tolerance because their polygons only approximate a
 * circle.
 */
#include <gtest/gtest.h>

#include "platform/render/Shapes.h"

using namespace platform;

namespace {

float triangleArea(const std::vector<Vec2>& p, const std::vector<int>& idx) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 u = p[static_cast<std::size_t>(idx[i])], v = p[static_cast<std::size_t>(idx[i + 1])],
             w = p[static_cast<std::size_t>(idx[i + 2])];
        // Dropping the sign lets either winding count, and overlapping triangles would push the
        // sum above the polygon's area.
        a += std::abs((v - u).cross(w - u)) / 2;
    }
    return a;
}

TEST(Shapes, OutlinesHaveTheAreaOfTheirShape) {
    EXPECT_NEAR(signedArea(boxOutline({4, 2})), 8, 1e-4);
    EXPECT_NEAR(signedArea(ellipseOutline({1, 1}, 128)), kPi, 0.01);
    // A 2 x 6 capsule: a 2 x 4 box and a circle of radius 1.
    EXPECT_NEAR(signedArea(capsuleOutline({2, 6}, 64)), 8 + kPi, 0.02);
    EXPECT_NEAR(signedArea(boxOutline({4, 4}, 1, 32)), 16 - (4 - kPi), 0.01);
}

TEST(Shapes, FillsCutTheRightShare) {
    auto square = boxOutline({2, 2});
    struct Case {
        float start, sweep, area;
    };
    // The square has area 4 around the origin, so a sweep of 90 degrees cuts 1 and one of 45 cuts
    // 0.5.
    for (Case c :
         {Case{90, -90, 1}, Case{90, -180, 2}, Case{0, 270, 3}, Case{10, 360, 4}, Case{45, -45, 0.5f}}) {
        EXPECT_NEAR(std::abs(signedArea(sector(square, {0, 0}, c.start, c.sweep))), c.area, 1e-3)
            << c.start << " " << c.sweep;
    }
    // Keeps x up to 0.5, a piece 1.5 wide and 2 high.
    EXPECT_NEAR(signedArea(clipConvex(square, {1, 0}, 0.5f)), 3, 1e-4);
    EXPECT_TRUE(clipConvex(square, {1, 0}, -2).empty());
}

TEST(Shapes, ConcavePolygonsSplitIntoTrianglesThatCoverThem) {
    std::vector<Vec2> arrow{{0, 0}, {4, 2}, {0, 4}, {1, 2}}; // concave at (1, 2)
    EXPECT_FALSE(isConvex(arrow));
    auto idx = triangulate(arrow);
    EXPECT_EQ(idx.size(), 6u);
    EXPECT_NEAR(triangleArea(arrow, idx), std::abs(signedArea(arrow)), 1e-4);
    std::vector<Vec2> reversed(arrow.rbegin(), arrow.rend());
    EXPECT_NEAR(triangleArea(reversed, triangulate(reversed)), std::abs(signedArea(arrow)), 1e-4);
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}}).empty());
}

} // namespace
