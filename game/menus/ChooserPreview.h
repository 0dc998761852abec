// A picture of a level or a vehicle drawn from its template: the ground curves as filled silhouettes
// in their own colours and every shown sprite in its own colour and shape. A vehicle is fitted into
// the element whole; of a level, which is far wider than tall, the picture shows the stretch with
// the most things in it. A background that travels with the camera is left out: it has no place on
// the level's own ground.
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
    float stretch = 80;       // world units of a level shown at most

    void drawUi(platform::Canvas& canvas, platform::Rect screen, float pixelScale) const override;

private:
    struct Shape {
        std::vector<platform::Vec2> points; // in the template root's space, y up
        platform::Color color;
        int order = 0;
        float middle = 0; // across
    };
    struct Ground {
        std::vector<platform::Vec2> line;
        platform::Color body, grass;
    };
    void gather() const;
    // The stretch of a level across [from, to] that holds the most shapes.
    std::pair<float, float> busiestStretch() const;
    void cut() const;

    // Taken from the template on the first draw.
    mutable std::string gathered_;
    mutable std::vector<Shape> shapes_;
    mutable std::vector<Ground> grounds_;
    mutable platform::Vec2 min_, max_;
    // The part shown, and the template and stretch it was cut for.
    mutable std::string cutFor_;
    mutable float cutStretch_ = -1;
    mutable std::vector<Shape> cutShapes_;
    mutable std::vector<Ground> cutGrounds_;
    mutable float from_ = 0, to_ = 0, low_ = 0, high_ = 0;
    mutable std::vector<platform::Vec2> points_; // kept for the screen points of each shape drawn
};

} // namespace ragride
