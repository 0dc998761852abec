// Drawing on the frame in pixels (origin top left, y down): coloured triangles, filled shapes with
// soft one-pixel edges, lines, texts and pictures. The world and the user interface both draw
// through it, on a window or on an off-screen surface alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"

namespace platform {

class Log;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool operator==(const Rect&) const = default;
};

struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float pixelSize = 24;
    bool bold = false;
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;    // break lines at the box's width (lines always break at "\n")
    std::string fontPath; // empty: the game's font
    int outline = 0;      // pixels of a ring drawn in `outlineColor` around the glyphs, under them
    Color outlineColor{0, 0, 0, 0};
    // Drawn this many times the size it is laid out at, outline included: a text that grows and
    // shrinks on screen (a pulsing icon) keeps the glyphs of one size instead of making new ones
    // for every size it passes through.
    float scale = 1;
};

// Where texts and pictures come from. The font paths may be empty: the DejaVu fonts of the system.
struct CanvasResources {
    std::string fontPath;
    std::string boldFontPath;
    std::string picturesFolder; // relative picture paths are looked up here
};

class Canvas {
public:
    struct Backend; // the SDL renderer behind it; only the drawing code sees it
    struct Caches;  // fonts, texts and pictures turned into textures

    Canvas(std::unique_ptr<Backend> backend, CanvasResources resources, Log& log);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const;
    int height() const;

    void clear(Color color);
    void fillGradient(Rect rect, Color top, Color bottom);
    // Triangles by index triples. With `softEdges` the mesh's outline (the edges only one triangle
    // uses) gets a one-pixel soft fringe outside it, as filled shapes have.
    void fillTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       bool softEdges = false);
    // A simple polygon (either winding, convex or not) with a soft edge.
    void fillPolygon(const std::vector<Vec2>& points, Color color);
    void fillRect(Rect rect, Color color);
    void fillCircle(Vec2 center, float radius, Color color);
    // A line through the points, `width` pixels wide, with round joins and ends.
    void strokePolyline(const std::vector<Vec2>& points, float width, Color color, bool closed = false);
    void strokeRect(Rect rect, float width, Color color);

    // A picture (PNG, by path) stretched over the polygon, whose points map to the picture through
    // `uvRect` (the rectangle the whole picture would cover). Returns false when it cannot be loaded.
    bool fillPicture(const std::string& path, const std::vector<Vec2>& points, Rect uvRect, Color tint);
    Vec2 pictureSize(const std::string& path);
    // The same for a picture held in memory.
    bool fillPicture(const Picture& picture, const std::vector<Vec2>& points, Rect uvRect, Color tint);

    // Texts in UTF-8. Returns the size the text takes.
    Vec2 measureText(std::string_view text, const TextStyle& style, float wrapWidth = 0);
    void drawText(std::string_view text, Rect box, const TextStyle& style);

    // Sends what is batched to the renderer; drawing that reads pixels back needs it first.
    void flush();
    // The frame so far as 0xAARRGGBB pixels, row by row.
    std::vector<std::uint32_t> readPixels();
    // Replaces the whole frame with these pixels (the size of the frame).
    void writePixels(const std::vector<std::uint32_t>& pixels);
    // Frees texts and pictures not drawn for a while; call once per frame.
    void endFrame();

    Backend& backend() { return *backend_; }
    Log& log() { return log_; }

private:
    // A mesh's triangles with bad indices left out, and its outline: the edges only one triangle uses,
    // each as its two corners and the triangle's third (so that the outside can be told).
    struct Outline {
        std::vector<int> triangles;
        std::vector<int> edges;
        long lastUsed = 0;
    };
    const Outline& outlineOf(const std::vector<int>& indices, std::size_t vertexCount);
    void pushFringe(const std::vector<Vertex>& vertices, const std::vector<int>& outline);
    // Fills the runs the span filler holds with one colour (the software renderer's solid fills).
    void fillRuns(Color color);
    void push(const Vertex* v, std::size_t nv, const int* idx, std::size_t ni);

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Caches> caches_;
    CanvasResources resources_;
    Log& log_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace platform
