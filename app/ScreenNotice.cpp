#include "app/ScreenNotice.h"

#include "platform/runtime/Presentation.h"

namespace ragride {

void ScreenNotice::show(std::string text, double now, double seconds) {
    text_ = std::move(text);
    until_ = now + seconds;
}

void ScreenNotice::draw(platform::Presentation& presentation, double now) const {
    if (text_.empty() || now >= until_) return;
    // Under the counters, in the menus' dark text, where it covers nothing the player needs.
    platform::Vec2 screen = presentation.ui().screenSize();
    platform::TextStyle style;
    style.pixelSize = 22 * screen.y / 720;
    style.bold = true;
    style.color = platform::Color::rgb(0x222428);
    presentation.ui().label({0, screen.y * 0.2f, screen.x, screen.y * 0.05f}, text_, style);
}

} // namespace ragride
