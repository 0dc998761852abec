/*
 * Draws the vignette and the greyscale over a finished frame. The vignette is a grid of triangles
 * whose vertex alpha follows `vignetteDarkness`, kept in a `VignetteMesh` and reused while nothing
 * it depends on changes. The greyscale instead reads the whole frame back, maps each pixel and
 * writes it again.
 */
#include "platform/render/PostEffects.h"

#include <cmath>

#include "platform/render/Canvas.h"
#include "platform/render/Greyscale.h"
#include "platform/render/Vignette.h"

namespace platform {

float vignetteDarkness(float radius, float intensity) {
    // The clear middle shrinks as the intensity grows; at 1 its outer edge reaches the centre.
    float i = clamp(intensity, 0.0f, 1.0f);
    // At intensity 0 the darkening would begin at 1.1, outside the corners; at 0.5 it runs from
    // 0.15 to 0.95, and at 1 from -0.8 to 0, which covers everything.
    float inner = 1.1f - 1.9f * i;
    float outer = inner + 0.8f;
    float t = clamp((radius - inner) / (outer - inner), 0.0f, 1.0f);
    // A smooth step, flat at both ends, so that neither edge of the darkening shows as a line.
    return t * t * (3 - 2 * t);
}

void drawVignette(Canvas& canvas, const Vignette& v) {
    VignetteMesh mesh;
    drawVignette(canvas, v, mesh);
}

void drawVignette(Canvas& canvas, const Vignette& v, VignetteMesh& mesh) {
    if (v.intensity <= 0) return;
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    if (w <= 0 || h <= 0) return;
    const Color& col = v.color;
    // A new mesh has intensity -1, which cannot match here, as intensities of 0 and below have
    // already returned.
    if (mesh.width == w && mesh.height == h && mesh.intensity == v.intensity && mesh.color.r == col.r &&
        mesh.color.g == col.g && mesh.color.b == col.b && mesh.color.a == col.a) {
        canvas.fillTriangles(mesh.vertices, mesh.indices);
        return;
    }
    mesh.width = w, mesh.height = h, mesh.intensity = v.intensity, mesh.color = col;
    // A grid fine enough that the vertex colours follow the curve smoothly.
    constexpr int cols = 32, rows = 18;
    // Half the diagonal, so that the corners lie at radius 1 whatever the frame's shape.
    float half = std::sqrt(w * w + h * h) / 2;
    std::vector<Vertex>& verts = mesh.vertices;
    verts.clear();
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= cols; ++x) {
            Vec2 p{w * static_cast<float>(x) / cols, h * static_cast<float>(y) / rows};
            float r = (p - Vec2{w / 2, h / 2}).length() / half;
            Color c = v.color;
            c.a *= vignetteDarkness(r, v.intensity);
            verts.push_back({p, c, {}});
        }
    }
    std::vector<int>& idx = mesh.indices;
    idx.clear();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            int a = y * (cols + 1) + x, b = a + 1, c = a + cols + 1, d = c + 1;
            // The clear middle costs nothing to leave out.
            auto clear = [&](int i) { return verts[static_cast<std::size_t>(i)].color.a < 0.002f; };
            // All four corners must be clear: a cell with one darkened corner still has a gradient
            // to show.
            if (clear(a) && clear(b) && clear(c) && clear(d)) continue;
            idx.insert(idx.end(), {a, b, d, a, d, c});
        }
    }
    canvas.fillTriangles(verts, idx);
}

void applyGreyscale(std::vector<std::uint32_t>& pixels, const Greyscale& g) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (auto& px : pixels) {
        float r = static_cast<float>((px >> 16) & 0xFF) / 255.0f;
        float gr = static_cast<float>((px >> 8) & 0xFF) / 255.0f;
        float b = static_cast<float>(px & 0xFF) / 255.0f;
        // The weights add up to 1, so a grey pixel keeps its brightness before the offset.
        float t = clamp(0.299f * r + 0.587f * gr + 0.114f * b + g.rampOffset, 0.0f, 1.0f);
        px = (px & 0xFF000000u) | ch(lerp(g.rampStart.r, g.rampEnd.r, t)) << 16 |
             ch(lerp(g.rampStart.g, g.rampEnd.g, t)) << 8 | ch(lerp(g.rampStart.b, g.rampEnd.b, t));
    }
}

void drawGreyscale(Canvas& canvas, const Greyscale& g) {
    std::vector<std::uint32_t> pixels = canvas.readPixels();
    applyGreyscale(pixels, g);
    canvas.writePixels(pixels);
}

} // namespace platform
