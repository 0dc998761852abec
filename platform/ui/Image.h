// A coloured shape or picture filling its rectangle: a plain or round-cornered rectangle or an
// ellipse. With a fill method it shows only `fillAmount` of itself (cool-down and reload fills):
// from the left, from the bottom, or clockwise from the top.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Picture.h"

namespace platform {

enum class ImageShape { Rectangle, Rounded, Ellipse };
enum class FillMethod { None, Horizontal, Vertical, Radial };

template <>
struct EnumNames<ImageShape> {
    static constexpr std::pair<const char*, ImageShape> values[] = {{"rectangle", ImageShape::Rectangle},
                                                                    {"rounded", ImageShape::Rounded},
                                                                    {"ellipse", ImageShape::Ellipse}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> values[] = {{"none", FillMethod::None},
                                                                    {"horizontal", FillMethod::Horizontal},
                                                                    {"vertical", FillMethod::Vertical},
                                                                    {"radial", FillMethod::Radial}};
};

class Image : public Behaviour<Image> {
public:
    static constexpr const char* kTypeName = "Image";
    static void describe(Describe<Image>& d) {
        d.field("color", &Image::color)
            .field("shape", &Image::shape)
            .field("cornerRadius", &Image::cornerRadius)
            .field("fillMethod", &Image::fillMethod)
            .field("fillAmount", &Image::fillAmount)
            .field("picture", &Image::picture)
            .field("preserveAspect", &Image::preserveAspect)
            .field("raycastTarget", &Image::raycastTarget);
    }

    Color color;
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 12; // reference units, for rounded rectangles
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1; // 0..1; values outside show as empty or full
    std::string picture;  // a PNG, relative to the assets folder or absolute; empty for the shape alone
    // A picture made at run time (a download); set by code, shown in place of `picture`.
    std::shared_ptr<const Picture> sprite;
    bool preserveAspect = false;
    bool raycastTarget = true; // takes pointer presses (and keeps them from what lies under it)

    // The colour it is drawn in this frame: its own, as the control it belongs to tints it.
    Color drawColor() const { return drawColor_; }

private:
    friend class UiSystem;
    Color drawColor_;
};

} // namespace platform
