/*
 * Stacks labels downwards from the current area's top left: beginArea sets `next_` to the top, and
 * each label drawn moves it down by its backing's height.
 */
#include "platform/render/CanvasGui.h"

#include <algorithm>

namespace platform {

namespace {
constexpr float kPad = 3;
} // namespace

void CanvasGui::beginArea(float x, float y, float width, float height) {
    area_ = {x, y, width, height};
    next_ = y;
}

void CanvasGui::endArea() {
    area_ = {0, 0, 1e6f, 1e6f};
    next_ = 0;
}

void CanvasGui::label(std::string_view text) {
    TextStyle style;
    style.pixelSize = kPixelSize;
    style.color = {1, 1, 1, 1};
    style.align = TextAlign::UpperLeft;
    Vec2 size = canvas_.measureText(text, style);
    float bottom = area_.y + area_.h;
    if (next_ >= bottom) return;
    // The backing shrinks to the room left: text 20 high needs 26, but at y 190 in an area ending
    // at 200 it gets 10, and later labels are dropped.
    float h = std::min(size.y + 2 * kPad, bottom - next_);
    float w = std::min(size.x + 2 * kPad, area_.w);
    canvas_.fillRect({area_.x, next_, w, h}, {0, 0, 0, 0.55f});
    canvas_.drawText(text, {area_.x + kPad, next_ + kPad, w - 2 * kPad, h - 2 * kPad}, style);
    next_ += h;
}

} // namespace platform
