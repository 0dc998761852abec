/*
 * Draws the picture named by icon from filled polygons, thick lines and a circle, centred in the
 * rectangle. drawUi first sets up small helpers that turn unit-square coordinates into screen
 * points, then the branch for the name calls them; an unknown name draws nothing. The helpers
 * share points_, so each call overwrites the outline of the one before.
 */
#include "game/ui/VectorIcon.h"

#include <algorithm>
#include <cmath>

namespace ragride {

using platform::Vec2;

void VectorIcon::describe(platform::Describe<VectorIcon>& d) {
    d.field("icon", &VectorIcon::icon).field("color", &VectorIcon::color);
}

void VectorIcon::drawUi(platform::Canvas& canvas, platform::Rect r, float) const {
    // The shorter side is the unit: in a 200 by 100 rectangle s is 100, and at(0.5, 0) lies 50
    // right of the centre.
    float s = std::min(r.w, r.h);
    if (s <= 0) return;
    Vec2 c = r.center();
    // Points in a unit square centred on the element, y down as on the screen.
    auto at = [&](float x, float y) { return Vec2{c.x + x * s, c.y + y * s}; };
    // The outlines go through one list kept by the icon, so that drawing takes nothing from the heap.
    std::vector<Vec2>& pts = points_;
    auto poly = [&](std::initializer_list<std::pair<float, float>> corners, platform::Color col) {
        pts.clear();
        for (auto [x, y] : corners)
            pts.push_back(at(x, y));
        canvas.fillPolygon(pts, col);
    };
    // Takes points already passed through at() and a width already multiplied by s, unlike poly
    // and arc, which scale their own arguments.
    auto stroke = [&](std::initializer_list<Vec2> through, float width) {
        pts.assign(through);
        canvas.strokePolyline(pts, width, color);
    };
    auto arc = [&](float radius, float width) {
        pts.clear();
        // Thirteen points from -0.66 to 0.66 radians, about 38 degrees either side of the +x
        // direction, so the wave bulges away from the speaker.
        for (int i = -6; i <= 6; ++i) {
            float a = static_cast<float>(i) * 0.11f;
            pts.push_back(at(0.02f + radius * std::cos(a), radius * std::sin(a)));
        }
        canvas.strokePolyline(pts, width * s, color);
    };
    if (icon == "sound-on" || icon == "sound-off") {
        poly(
            {{-0.34f, -0.1f}, {-0.18f, -0.1f}, {0.0f, -0.28f}, {0.0f, 0.28f}, {-0.18f, 0.1f}, {-0.34f, 0.1f}},
            color);
        if (icon == "sound-on") {
            arc(0.14f, 0.06f);
            arc(0.27f, 0.06f);
        } else {
            stroke({at(0.1f, -0.14f), at(0.34f, 0.14f)}, 0.07f * s);
            stroke({at(0.1f, 0.14f), at(0.34f, -0.14f)}, 0.07f * s);
        }
    } else if (icon == "pause") {
        poly({{-0.22f, -0.26f}, {-0.06f, -0.26f}, {-0.06f, 0.26f}, {-0.22f, 0.26f}}, color);
        poly({{0.06f, -0.26f}, {0.22f, -0.26f}, {0.22f, 0.26f}, {0.06f, 0.26f}}, color);
    } else if (icon == "play") {
        poly({{-0.18f, -0.28f}, {0.28f, 0.0f}, {-0.18f, 0.28f}}, color);
    } else if (icon == "back") {
        stroke({at(0.12f, -0.24f), at(-0.12f, 0.0f), at(0.12f, 0.24f)}, 0.09f * s);
    } else if (icon == "settings") {
        // Eight teeth, 45 degrees apart, run from radius 0.2 to 0.34; the disc of radius 0.24
        // drawn afterwards covers their inner ends.
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * 3.14159265f / 4;
            stroke({at(0.2f * std::cos(a), 0.2f * std::sin(a)), at(0.34f * std::cos(a), 0.34f * std::sin(a))},
                   0.12f * s);
        }
        canvas.fillCircle(c, 0.24f * s, color);
    } else if (icon == "lock") {
        std::vector<Vec2> shackle;
        for (int i = 0; i <= 12; ++i) {
            // From pi to two pi the sine is negative, which is upwards here, so the arch peaks at
            // y = -0.04 - 0.2 = -0.24.
            float a = 3.14159265f * (1 + static_cast<float>(i) / 12);
            shackle.push_back(at(0.17f * std::cos(a), -0.04f + 0.2f * std::sin(a)));
        }
        // The legs reach down to 0.04, past the body's top edge at 0, so the body drawn last hides
        // their ends.
        shackle.insert(shackle.begin(), at(-0.17f, 0.04f));
        shackle.push_back(at(0.17f, 0.04f));
        canvas.strokePolyline(shackle, 0.08f * s, color);
        poly({{-0.28f, 0.0f}, {0.28f, 0.0f}, {0.28f, 0.36f}, {-0.28f, 0.36f}}, color);
    } else if (icon == "video") {
        poly({{-0.38f, -0.22f}, {0.12f, -0.22f}, {0.12f, 0.22f}, {-0.38f, 0.22f}}, color);
        poly({{0.16f, 0.0f}, {0.38f, -0.2f}, {0.38f, 0.2f}}, color);
    }
}

} // namespace ragride
