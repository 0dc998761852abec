// A small picture drawn from shapes in its element's rectangle, so that the interface needs no image
// files: "sound-on", "sound-off", "pause", "settings", "back", "play", "lock", "video".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiGraphic.h"

namespace ragride {

class VectorIcon : public platform::Behaviour<VectorIcon>, public platform::UiGraphic {
public:
    static constexpr const char* kTypeName = "VectorIcon";
    static void describe(platform::Describe<VectorIcon>& d);

    std::string icon = "play";
    platform::Color color = platform::Color::rgb(0xFFFFFF);

    void drawUi(platform::Canvas& canvas, platform::Rect screen, float pixelScale) const override;

private:
    mutable std::vector<platform::Vec2> points_; // the outline being drawn, kept from frame to frame
};

} // namespace ragride
