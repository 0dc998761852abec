// A picture of a level or a vehicle drawn from its template: the ground curves as a filled
// silhouette and every shown sprite in its own colour and shape, fitted into the element.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiGraphic.h"

namespace ragride {

class ChooserPreview : public platform::Behaviour<ChooserPreview>, public platform::UiGraphic {
public:
    static constexpr const char* kTypeName = "ChooserPreview";
    static void describe(platform::Describe<ChooserPreview>& d);

    std::string templateName; // "levels/level0", "vehicles/tractor"
    float margin = 10;        // reference units left free around the picture
    platform::Color groundColor = platform::Color::rgb(0x7A5230);
    platform::Color grassColor = platform::Color::rgb(0x5DBB3A);

    void drawUi(platform::Canvas& canvas, platform::Rect screen, float pixelScale) const override;

private:
    struct Shape {
        std::vector<platform::Vec2> points; // in the template root's space, y up
        platform::Color color;
        int order = 0;
    };
    void gather() const;

    // Taken from the template on the first draw.
    mutable std::string gathered_;
    mutable std::vector<Shape> shapes_;
    mutable std::vector<std::vector<platform::Vec2>> grounds_;
    mutable platform::Vec2 min_, max_;
};

} // namespace ragride
