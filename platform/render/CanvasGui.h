// The immediate-mode label pass drawn on a canvas: labels in white on a translucent dark backing
// (readable over the pale sky), stacked from the top left of the current area.
#pragma once

#include "platform/core/ImmediateGui.h"
#include "platform/render/Canvas.h"

namespace platform {

class CanvasGui : public ImmediateGui {
public:
    explicit CanvasGui(Canvas& canvas) : canvas_(canvas) {}

    void beginArea(float x, float y, float width, float height) override;
    void endArea() override;
    void label(std::string_view text) override;

    static constexpr float kPixelSize = 16;

private:
    Canvas& canvas_;
    Rect area_{0, 0, 1e6f, 1e6f};
    float next_ = 0; // y of the next label
};

} // namespace platform
