/*
 * Checks the helpers that cut outlines into small convex polygons, and the calls the world makes
 * on a debug renderer. An outline is cleaned first and then cut; the pieces must be convex,
 * counter-clockwise and within the vertex limit, and their areas must add up to the area of the
 * outline. The drawing test counts calls by kind rather than looking at a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/internal/Polygons.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace platform::physics_internal;

namespace {

// Cross product of the two edges that meet at point i + 1, wrapping at the end. A left turn is
// positive and a straight run zero, so a convex counter-clockwise polygon has no negative value:
// (0, 0), (1, 0), (1, 1) gives 1.
float crossAt(std::span<const Vec2> p, std::size_t i) {
    std::size_t n = p.size();
    return (p[(i + 1) % n] - p[i]).cross(p[(i + 2) % n] - p[(i + 1) % n]);
}

TEST(ConvexPieces, CoverSimpleOutlinesWithSmallConvexPolygons) {
    // A comb: 12 teeth, 50 points, far more than one Box2D polygon holds, concave between the teeth.
    Loop comb{{0, 0}, {24, 0}};
    // Teeth run from right to left to keep the loop counter-clockwise. Each starts where the
    // previous one ended, such as at (22, 1), so the outline also contains repeats for cleanLoop
    // to drop.
    for (int t = 11; t >= 0; --t) {
        float x = t * 2.0f;
        comb.insert(comb.end(), {{x + 2, 1}, {x + 1.5f, 3}, {x + 0.5f, 3}, {x, 1}});
    }
    Loop star;
    for (int i = 0; i < 10; ++i) {
        // Radii alternate between 3 and 1 every 36°, which gives five tips with concave corners
        // between them.
        float r = i % 2 ? 1.0f : 3.0f, a = i * 36 * kDegToRad;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // One set of kept lists for every cut, as the fixture builder keeps them.
    CutScratch scratch;
    LoopList pieces;
    Loop clean;
    for (const Loop& outline : {comb, star}) {
        // Reversing the input flips the sign of its area, but the pieces must come out
        // counter-clockwise either way; hence the absolute value in the area check.
        for (bool reversed : {false, true}) {
            Loop input = outline;
            if (reversed) std::reverse(input.begin(), input.end());
            cleanLoop(input, 1e-4f, clean);
            ASSERT_TRUE(convexPieces(clean, 8, scratch, pieces));
            ASSERT_FALSE(pieces.empty());
            float area = 0;
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                std::span<const Vec2> piece = pieces[p];
                EXPECT_LE(piece.size(), 8u);
                EXPECT_GE(piece.size(), 3u);
                for (std::size_t i = 0; i < piece.size(); ++i)
                    EXPECT_GE(crossAt(piece, i), -1e-5f) << "convex and counter-clockwise";
                area += signedArea(piece);
            }
            EXPECT_NEAR(area, std::abs(signedArea(outline)), 1e-3f);
        }
    }
    // The first and third edges cross at (1, 1). The list still holds the star's pieces here, so a
    // refusal has to empty it as well.
    Loop crossing{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    EXPECT_FALSE(convexPieces(crossing, 8, scratch, pieces)) << "a crossing outline is refused";
    EXPECT_TRUE(pieces.empty());
}

TEST(ConvexPieces, CleaningDropsRepeatsAndStraightRuns) {
    // With a tolerance of 0.01 the second and last points merge with the first, and (1, 0) lies on
    // the straight run to (2, 0). The four corners of a 2 × 2 square remain.
    Loop messy{{0, 0}, {0.001f, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0.0005f}};
    Loop clean;
    cleanLoop(messy, 0.01f, clean);
    EXPECT_EQ(clean.size(), 4u);
    EXPECT_NEAR(signedArea(clean), 4, 1e-4f);
    // A round outline of 20 points splits into fans Box2D can take.
    Loop round;
    for (int i = 0; i < 20; ++i)
        round.push_back({std::cos(i * 18 * kDegToRad), std::sin(i * 18 * kDegToRad)});
    // All 20 points lie on a circle, so the hull keeps them and the fans must add up to the same
    // area.
    Loop hull, work;
    convexHull(round, hull, work);
    LoopList fans;
    splitConvex(hull, 8, fans);
    float area = 0;
    for (std::size_t f = 0; f < fans.size(); ++f) {
        EXPECT_LE(fans[f].size(), 8u);
        area += signedArea(fans[f]);
    }
    EXPECT_NEAR(area, signedArea(round), 1e-4f);
}

// Counts what the world hands a renderer's debug drawing.
struct CountingDraw : PhysicsDebugDraw {
    int polygons = 0, circles = 0, segments = 0, points = 0;
    void polygon(const Vec2*, int, Color, bool) override { ++polygons; }
    void circle(Vec2, float, Color, bool) override { ++circles; }
    void segment(Vec2, Vec2, Color) override { ++segments; }
    void point(Vec2, float, Color) override { ++points; }
};

TEST(DebugDraw, ShowsShapesJointsAndContacts) {
    testing_support::PhysicsSandbox game;
    game.ground();
    game.box({0, 0.5f});
    game.ball({3, 0.5f});
    game.seconds(0.5f);
    CountingDraw draw;
    game.world.debugDraw(draw);
    EXPECT_GE(draw.polygons, 1) << "the box";
    EXPECT_GE(draw.circles, 1) << "the ball";
    EXPECT_GE(draw.segments, 4) << "the ground's chain edges, the ball's axis, contact normals";
    EXPECT_GE(draw.points, 2) << "contact points";
    CountingDraw none;
    // Both switches come from the base class, and the world is expected to respect them.
    none.drawShapes = none.drawContacts = false;
    game.world.debugDraw(none);
    EXPECT_EQ(none.polygons + none.circles + none.points, 0);
}

} // namespace
