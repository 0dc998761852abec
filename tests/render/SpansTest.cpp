#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/Spans.h"

using namespace platform;

namespace {

constexpr int kW = 64, kH = 48;

// Whether a point lies inside the loops by the even-odd rule, the slow obvious way.
bool inside(const std::vector<std::vector<Vec2>>& loops, Vec2 p) {
    bool in = false;
    for (auto& loop : loops) {
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            Vec2 a = loop[i], b = loop[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
        }
    }
    return in;
}

// The runs cover exactly the pixels whose centres are inside, each once, within the frame.
TEST(Spans, CoverExactlyThePixelCentresInsideTheOutlines) {
    std::vector<std::vector<std::vector<Vec2>>> cases = {
        {{{10, 10}, {30, 10}, {30, 20}, {10, 20}}},       // a rectangle: rows merge
        {{{5.3f, 2.7f}, {50.9f, 14.2f}, {20.1f, 40.6f}}}, // a slanted triangle
        {{{2, 2}, {60, 2}, {60, 44}, {2, 44}}, {{20, 15}, {40, 15}, {40, 30}, {20, 30}}}, // a hole
        {{{-20, -5}, {90, 10}, {30, 70}}},                                                // past every edge
        {{{10, 5}, {40, 30}, {10, 30}, {40, 5}}},                                         // crossing itself
        {{{8, 8.5f}, {20, 8.5f}, {20, 8.5f}, {8, 8.5f}}},                                 // no area
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SpanFiller spans;
        for (auto& loop : cases[c])
            spans.addLoop(loop.data(), loop.size());
        std::vector<Rect> runs;
        spans.runs(kW, kH, runs);
        std::vector<int> hits(kW * kH, 0);
        for (const Rect& r : runs) {
            ASSERT_GE(r.x, 0) << "case " << c;
            ASSERT_LE(r.x + r.w, kW) << "case " << c;
            ASSERT_GE(r.y, 0) << "case " << c;
            ASSERT_LE(r.y + r.h, kH) << "case " << c;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                    ++hits[y * kW + x];
        }
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                int want = inside(cases[c], {x + 0.5f, y + 0.5f}) ? 1 : 0;
                ASSERT_EQ(hits[y * kW + x], want) << "case " << c << " at " << x << "," << y;
            }
        }
        if (c == 0) {
            EXPECT_EQ(runs.size(), 1u) << "rows that repeat make one rectangle";
        }
    }
}

} // namespace
