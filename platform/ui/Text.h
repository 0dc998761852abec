// A text label in DejaVu Sans (or the `font` file), sized in reference units and aligned in its
// rectangle. `shadowColor` with some alpha draws a soft drop shadow under it; `outlineColor` a ring
// of `outlineWidth` around the glyphs, so that a light text reads over a light sky.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/render/Canvas.h"

namespace platform {

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<const char*, TextAlign> values[] = {
        {"UpperLeft", TextAlign::UpperLeft},       {"UpperCenter", TextAlign::UpperCenter},
        {"UpperRight", TextAlign::UpperRight},     {"MiddleLeft", TextAlign::MiddleLeft},
        {"MiddleCenter", TextAlign::MiddleCenter}, {"MiddleRight", TextAlign::MiddleRight},
        {"LowerLeft", TextAlign::LowerLeft},       {"LowerCenter", TextAlign::LowerCenter},
        {"LowerRight", TextAlign::LowerRight}};
};

class Text : public Behaviour<Text> {
public:
    static constexpr const char* kTypeName = "Text";
    static void describe(Describe<Text>& d) {
        d.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("alignment", &Text::alignment)
            .field("bold", &Text::bold)
            .field("wrap", &Text::wrap)
            .field("font", &Text::font)
            .field("shadowColor", &Text::shadowColor)
            .field("shadowOffset", &Text::shadowOffset)
            .field("outlineColor", &Text::outlineColor)
            .field("outlineWidth", &Text::outlineWidth)
            .field("shrinkToFit", &Text::shrinkToFit)
            .field("raycastTarget", &Text::raycastTarget);
    }

    std::string text;
    float fontSize = 28; // reference units
    Color color = Color::rgb(0x222428);
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    bool wrap = false;
    std::string font; // a font file; empty for the game's font
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{2, -2}; // reference units, y up
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2;   // reference units
    bool shrinkToFit = false; // a line wider than the rectangle is drawn smaller (a longer translation)
    bool raycastTarget = false;
};

} // namespace platform
