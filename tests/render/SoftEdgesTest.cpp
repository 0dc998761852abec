// Translucent triangles blended into memory, and the soft edges of filled shapes drawn with them on
// the software renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/BlendedTriangles.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr int kPictureW = 40, kPictureH = 30;

// Whether a point lies inside a convex polygon (either winding), and how far it is from its outline.
bool insideConvex(const std::vector<Vec2>& poly, Vec2 p, float& distance) {
    int sign = 0;
    distance = 1e9f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float c = (b - a).cross(p - a);
        distance = std::min(distance, std::abs(c) / (b - a).length());
        int s = c > 0 ? 1 : c < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign) return false;
        if (s != 0) sign = s;
    }
    return true;
}

// Every pixel whose centre is inside the polygon (cut into triangles every which way) is blended
// exactly once; those outside are left alone, also past the frame's edges.
TEST(BlendedTriangles, APolygonCutIntoTrianglesBlendsEachPixelOnce) {
    struct Case {
        const char* name;
        std::vector<Vec2> polygon;
        std::vector<int> triangles; // into the polygon's points, then its centre
    };
    std::vector<Case> cases = {
        {"quad on pixel centres",
         {{5.5f, 4.5f}, {20.5f, 4.5f}, {20.5f, 12.5f}, {5.5f, 12.5f}},
         {0, 1, 2, 0, 2, 3}},
        {"fan with spokes through pixel centres",
         {{4.5f, 4.5f}, {20.5f, 4.5f}, {20.5f, 20.5f}, {4.5f, 20.5f}},
         {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}},
        {"slanted quad", {{3.2f, 2.9f}, {30.7f, 8.1f}, {26.3f, 25.6f}, {6.1f, 20.4f}}, {0, 1, 3, 1, 2, 3}},
        {"hexagon fan", {}, {}},
        {"past the frame", {{-10, -6}, {50, 3}, {12, 45}}, {0, 2, 1}},
    };
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * kPi / 3;
        cases[3].polygon.push_back({20 + 12 * std::cos(a), 15 + 12 * std::sin(a)});
        cases[3].triangles.insert(cases[3].triangles.end(), {i, (i + 1) % 6, 6});
    }
    for (const Case& c : cases) {
        std::vector<Vertex> v;
        Vec2 centre{};
        for (Vec2 p : c.polygon)
            v.push_back({p, {0, 0, 0, 0.5f}, {}}), centre += p / static_cast<float>(c.polygon.size());
        v.push_back({centre, {0, 0, 0, 0.5f}, {}});
        std::vector<std::uint32_t> px(kPictureW * kPictureH, 0xFFFFFFFF);
        blendTriangles({px.data(), kPictureW, kPictureH, kPictureW}, v.data(), c.triangles.data(),
                       static_cast<int>(c.triangles.size()));
        for (int y = 0; y < kPictureH; ++y) {
            for (int x = 0; x < kPictureW; ++x) {
                int red = static_cast<int>((px[y * kPictureW + x] >> 16) & 0xFF);
                bool once = std::abs(red - 127.5f) <= 1; // twice would be a quarter
                ASSERT_TRUE(red == 255 || once) << c.name << ": " << red << " at " << x << "," << y;
                float d = 0;
                bool in = insideConvex(c.polygon, {x + 0.5f, y + 0.5f}, d);
                if (d > 1e-3f) {
                    EXPECT_EQ(once, in) << c.name << " at " << x << "," << y;
                }
            }
        }
    }
}

// Colours are shaded across the triangle at pixel centres and laid "over" the frame, whose channels
// may sit anywhere in the pixel and which may keep no alpha at all.
TEST(BlendedTriangles, ShadesAtPixelCentresAndLaysTheColourOverTheFrame) {
    // An edge fading from opaque red at x = 2 to transparent at x = 12, as a soft edge does.
    Vertex v[4] = {{{2, 0}, {1, 0, 0, 1}, {}},
                   {{2, 4}, {1, 0, 0, 1}, {}},
                   {{12, 0}, {1, 0, 0, 0}, {}},
                   {{12, 4}, {1, 0, 0, 0}, {}}};
    const int idx[6] = {0, 1, 3, 0, 3, 2};
    // Red in the lowest byte and alpha on top; the frame transparent black.
    std::vector<std::uint32_t> px(16 * 4, 0);
    PixelFrame abgr{px.data(), 16, 4, 16, 0, 8, 16, 24};
    blendTriangles(abgr, v, idx, 6);
    for (int x = 2; x < 12; ++x) {
        float a = 1 - (x + 0.5f - 2) / 10;
        std::uint32_t p = px[16 + x];
        EXPECT_NEAR(static_cast<float>(p & 0xFF), a * 255, 1.0f) << x;
        EXPECT_NEAR(static_cast<float>(p >> 24), a * 255, 1.0f) << x;
        EXPECT_EQ((p >> 8) & 0xFFFF, 0u) << x;
    }
    EXPECT_EQ(px[16 + 1], 0u);
    EXPECT_EQ(px[16 + 12], 0u);

    // Without alpha in the frame the spare byte is left as it was.
    std::vector<std::uint32_t> grey(16 * 4, 0x00808080);
    blendTriangles({grey.data(), 16, 4, 16, 16, 8, 0, -1}, v, idx, 6);
    EXPECT_EQ(grey[16 + 2] >> 24, 0u);
    EXPECT_NEAR(static_cast<float>((grey[16 + 2] >> 16) & 0xFF), 0.95f * 255 + 0.05f * 128, 1.0f);
    EXPECT_NEAR(static_cast<float>(grey[16 + 2] & 0xFF), 0.05f * 128, 1.0f);
}

struct Drawn {
    Log log;
    std::unique_ptr<Renderer> renderer;
    Drawn() {
        std::string error;
        renderer = Renderer::offscreen(64, 48, {}, log, error);
        if (!renderer) throw std::runtime_error(error);
        renderer->canvas().clear({1, 1, 1, 1});
    }
    Canvas& canvas() { return renderer->canvas(); }
    // The red channel of each pixel, 0-255.
    std::vector<int> red() {
        std::vector<int> out;
        for (std::uint32_t p : canvas().readPixels())
            out.push_back(static_cast<int>((p >> 16) & 0xFF));
        return out;
    }
};

// A filled shape's soft edge lies across its outline: a pixel the outline halves is half covered,
// and a translucent shape's edge is never darker than its inside.
TEST(SoftEdges, FilledShapesHaveTheirSoftEdgeAcrossTheirOutline) {
    Drawn rect;
    rect.canvas().fillRect({10.5f, 8.5f, 20, 10}, {0, 0, 0, 1}); // edges through the centres of pixels
    std::vector<int> r = rect.red();
    auto at = [](const std::vector<int>& px, int x, int y) {
        return px[static_cast<std::size_t>(y * 64 + x)];
    };
    EXPECT_EQ(at(r, 20, 13), 0);
    for (auto [x, y] : {std::pair{10, 13}, {30, 13}, {20, 8}, {20, 18}})
        EXPECT_NEAR(at(r, x, y), 128, 3) << x << "," << y;
    for (auto [x, y] : {std::pair{9, 13}, {31, 13}, {20, 7}, {20, 19}})
        EXPECT_EQ(at(r, x, y), 255) << x << "," << y;

    Drawn disc;
    disc.canvas().fillCircle({32.3f, 24.2f}, 15, {0, 0, 0, 0.5f});
    std::vector<int> d = disc.red();
    int inside = at(d, 32, 24), partial = 0;
    EXPECT_NEAR(inside, 128, 1);
    for (int v : d) {
        EXPECT_GE(v, inside);
        partial += v > inside + 2 && v < 253;
    }
    EXPECT_GT(partial, 40); // the edge is soft all round
}

} // namespace
