// The full-screen effects applied after everything else is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Canvas.h"

namespace platform {

class Canvas;
class Greyscale;
class Vignette;

// How dark the vignette makes a point `radius` from the centre (1 at the corners) at `intensity`:
// 0 none, 1 fully covered.
float vignetteDarkness(float radius, float intensity);

// The vignette's grid for one frame size, intensity and colour, made again only when one changes.
struct VignetteMesh {
    float width = 0, height = 0, intensity = -1;
    Color color;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};
void drawVignette(Canvas& canvas, const Vignette& vignette, VignetteMesh& mesh);
void drawVignette(Canvas& canvas, const Vignette& vignette);

// Maps 0xAARRGGBB pixels through the greyscale ramp, in place.
void applyGreyscale(std::vector<std::uint32_t>& pixels, const Greyscale& greyscale);
void drawGreyscale(Canvas& canvas, const Greyscale& greyscale);

} // namespace platform
