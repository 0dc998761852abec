#include "game/menus/ArrowAnim.h"

#include "platform/render/Sprite.h"

namespace ragride {

namespace {
constexpr double kLitSeconds = 0.25;

void paint(const platform::Ref<platform::SceneObject>& arrow, platform::Color color) {
    if (!arrow) return;
    if (auto* sprite = arrow->get<platform::Sprite>()) sprite->color = color;
}
} // namespace

void ArrowAnim::describe(platform::Describe<ArrowAnim>& d) {
    d.field("arrows", &ArrowAnim::arrows)
        .field("_color1", &ArrowAnim::_color1)
        .field("_color2", &ArrowAnim::_color2);
}

void ArrowAnim::onSetUp() {
    startSequence(Blink());
}

platform::Sequence ArrowAnim::Blink() {
    // With no arrows there is nothing to blink, and no wait to keep the loop from spinning.
    if (arrows.empty()) co_return;
    for (std::size_t k = 0;; k = (k + 1) % arrows.size()) {
        for (auto& arrow : arrows)
            paint(arrow, _color1);
        paint(arrows[k], _color2);
        co_await wait(kLitSeconds);
    }
}

} // namespace ragride
