#include <gtest/gtest.h>

#include "platform/core/Curve.h"

using namespace platform;

TEST(Curve, EvaluatesLinearAndSmoothSegmentsAndClampsOutside) {
    Curve line = Curve::linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(line.evaluate(1), 5);
    EXPECT_FLOAT_EQ(line.evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.evaluate(3), 10);

    // Flat tangents ease in and out: halfway is halfway, a quarter in is below a quarter.
    Curve smooth({{0, 0}, {1, 1}});
    EXPECT_FLOAT_EQ(smooth.evaluate(0.5f), 0.5f);
    EXPECT_LT(smooth.evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Curve().evaluate(3), 0);

    Curve added;
    added.addKey({2, 4, 0, 0, CurveSegment::Linear});
    added.addKey({0, 0, 0, 0, CurveSegment::Linear});
    EXPECT_FLOAT_EQ(added.evaluate(1), 2);
}
