/*
 * Maps world points to pixels with toScreen() and passes them to the canvas.
 */
#include "platform/render/WorldCanvas.h"

#include "platform/render/Shapes.h"

namespace platform {

void WorldCanvas::line(Vec2 a, Vec2 b, Color color, float widthPixels) {
    canvas_.strokePolyline({toScreen(a), toScreen(b)}, widthPixels, color);
}

void WorldCanvas::polygon(const std::vector<Vec2>& points, Color fill, Color outline, float widthPixels) {
    std::vector<Vec2> s;
    s.reserve(points.size());
    for (Vec2 p : points)
        s.push_back(toScreen(p));
    // An alpha of 0 skips that pass, so a shape can be only filled or only outlined.
    if (fill.a > 0) canvas_.fillPolygon(s, fill);
    if (outline.a > 0) canvas_.strokePolyline(s, widthPixels, outline, true);
}

void WorldCanvas::circle(Vec2 center, float radius, Color fill, Color outline, float widthPixels) {
    // Radius 2 at 50 pixels per unit is divided as a 100-pixel circle; polygon() does the mapping.
    auto pts = ellipseOutline({radius, radius}, segmentsForRadius(radius * ppu_));
    for (auto& p : pts)
        p += center;
    polygon(pts, fill, outline, widthPixels);
}

void WorldCanvas::point(Vec2 p, Color color, float radiusPixels) {
    canvas_.fillCircle(toScreen(p), radiusPixels, color);
}

} // namespace platform
