// Translucent triangles, their colours shaded across them, blended straight into a frame of 32-bit
// pixels in memory. SDL's software renderer blends such a triangle through a scratch surface that it
// makes and frees for every one (and the soft edges of filled shapes are thousands of them a
// frame), or else samples a texture pixel by pixel, several times slower than this.
#pragma once

#include <cstdint>

namespace platform {

struct Vertex;

// Where the pixels are and how a pixel holds its channels (8 bits each, at these shifts).
struct PixelFrame {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0; // pixels from one row to the next
    int redShift = 16, greenShift = 8, blueShift = 0;
    int alphaShift = 24; // negative when the frame keeps no alpha
};

// Blends the triangles (index triples into `vertices`) over the frame, in order, each pixel taking
// the colour shaded at its centre ("over": the colour's alpha says how much of it covers). A pixel
// on an edge two triangles share belongs to one of them only, so a strip of triangles blends each
// pixel once. Parts outside the frame are left out.
void blendTriangles(const PixelFrame& frame, const Vertex* vertices, const int* indices, int indexCount);

} // namespace platform
