/*
 * Leaves the launch screen once, by whichever comes first: the timed sequence started at set-up or
 * fresh input seen in onFrame. Both end in Continue, where gone_ lets only the first call through,
 * so the timer running out after a skip does nothing. The next scene opens through the fade when
 * there is one, and directly otherwise.
 */
#include "game/menus/SplashWait.h"

#include "game/menus/CamEffect.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace ragride {

void SplashWait::describe(platform::Describe<SplashWait>& d) {
    d.field("seconds", &SplashWait::seconds)
        .field("nextScene", &SplashWait::nextScene)
        .field("skippable", &SplashWait::skippable)
        .field("_camEffect", &SplashWait::_camEffect)
        .operation("Continue", &SplashWait::Continue);
}

void SplashWait::onSetUp() {
    if (!_camEffect) _camEffect = scene().findFirst<CamEffect>();
    startSequence(Wait());
}

void SplashWait::onFrame(float) {
    if (!skippable || gone_) return;
    auto* input = engine().find<platform::Input>();
    if (!input) return;
    const platform::InputFrame& f = input->frame();
    bool any = f.escape;
    for (bool k : f.nav)
        any = any || k;
    for (bool b : f.pressed)
        any = any || b;
    // Only a touch that begins in this frame counts, so a finger already resting on the screen
    // skips nothing. Synthetic touches are passed over.
    for (auto& t : f.touches)
        any = any || (t.phase == platform::TouchPhase::Began && !t.synthetic);
    if (any) Continue();
}

platform::Sequence SplashWait::Wait() {
    co_await wait(seconds);
    Continue();
}

void SplashWait::Continue() {
    if (gone_) return;
    // Set before the change is asked for, so input or the timer arriving during the fade cannot
    // ask a second time.
    gone_ = true;
    if (_camEffect) {
        _camEffect->PlayLevel(nextScene);
    } else {
        engine().loadScene(nextScene);
    }
}

} // namespace ragride
