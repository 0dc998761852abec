// Drawing in world units through the camera's view, for overlays such as the physics debug view.
#pragma once

#include <vector>

#include "platform/render/Canvas.h"

namespace platform {

class WorldCanvas {
public:
    WorldCanvas(Canvas& canvas, Vec2 cameraPosition, float pixelsPerUnit)
        : canvas_(canvas), camera_(cameraPosition), ppu_(pixelsPerUnit) {}

    Canvas& canvas() { return canvas_; }
    float pixelsPerUnit() const { return ppu_; }
    Vec2 toScreen(Vec2 world) const {
        return {static_cast<float>(canvas_.width()) / 2 + (world.x - camera_.x) * ppu_,
                static_cast<float>(canvas_.height()) / 2 - (world.y - camera_.y) * ppu_};
    }

    // Widths are in pixels, so that a debug view stays readable at any zoom.
    void line(Vec2 a, Vec2 b, Color color, float widthPixels = 1.5f);
    void polygon(const std::vector<Vec2>& points, Color fill, Color outline, float widthPixels = 1.5f);
    void circle(Vec2 center, float radius, Color fill, Color outline, float widthPixels = 1.5f);
    void point(Vec2 p, Color color, float radiusPixels = 3);

private:
    Canvas& canvas_;
    Vec2 camera_;
    float ppu_;
};

} // namespace platform
