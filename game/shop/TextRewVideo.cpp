/*
 * Starts the animator's own clip on each enable and deactivates the object on HideGO; without an
 * animator the notice simply appears.
 */
#include "game/shop/TextRewVideo.h"

#include "platform/animation/Animator.h"

namespace ragride {

void TextRewVideo::describe(platform::Describe<TextRewVideo>& d) {
    d.operation("HideGO", &TextRewVideo::HideGO);
}

void TextRewVideo::HideGO() {
    object().setActive(false);
}

void TextRewVideo::onEnable() {
    if (auto* animation = get<platform::Animator>()) animation->play(animation->clip);
}

} // namespace ragride
