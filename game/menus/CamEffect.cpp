#include "game/menus/CamEffect.h"

#include <cmath>

#include "game/menus/RespawnMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace ragride {

namespace {
constexpr float kOpen = 0.15f;
constexpr double kStepWait = 0.01; // game seconds between steps
} // namespace

void CamEffect::describe(platform::Describe<CamEffect>& d) {
    d.field("_vig", &CamEffect::_vig)
        .field("showOnStart", &CamEffect::showOnStart)
        .field("_black", &CamEffect::_black)
        .operation("PlayLevel", &CamEffect::PlayLevel)
        .operation("RestartLevel", &CamEffect::RestartLevel);
}

void CamEffect::onSetUp() {
    _vig = get<platform::Vignette>();
    if (showOnStart) startSequence(ShowScreen());
}

void CamEffect::PlayLevel(int _level) {
    startSequence(CloseMainMenu(_level));
}

void CamEffect::RestartLevel() {
    startSequence(CloseScreen());
}

platform::Sequence CamEffect::CloseMainMenu(int level) {
    // Whole tenths counted in integers, so that float steps cannot add a tenth step or lose one.
    for (int tenth = 0; kOpen + 0.1f * static_cast<float>(tenth) <= 1; ++tenth) {
        if (_vig) _vig->intensity = kOpen + 0.1f * static_cast<float>(tenth);
        // A paused or slowed game still closes: every step runs at normal speed.
        time().setTimeScale(1);
        co_await wait(kStepWait);
    }
    if (_vig) _vig->intensity = 1;
    engine().loadScene(level);
}

platform::Sequence CamEffect::CloseScreen() {
    for (int tenth = 0; kOpen + 0.1f * static_cast<float>(tenth) <= 1; ++tenth) {
        if (_vig) _vig->intensity = kOpen + 0.1f * static_cast<float>(tenth);
        time().setTimeScale(1);
        co_await wait(kStepWait);
    }
    if (_vig) _vig->intensity = 1;
}

platform::Sequence CamEffect::ShowScreen() {
    for (int tenth = 0; 1 - 0.1f * static_cast<float>(tenth) > kOpen; ++tenth) {
        if (_vig) _vig->intensity = 1 - 0.1f * static_cast<float>(tenth);
        co_await wait(kStepWait);
    }
    if (_vig) _vig->intensity = kOpen;
}

void CamEffect::PlayScreenBlack(platform::SceneObject* go) {
    startSequence(ScreenBlack(go));
}

platform::Sequence CamEffect::ScreenBlack(platform::Ref<platform::SceneObject> go) {
    // Counted in floats as the fade was tuned: 22 colours, alpha -0.1 up to 1 and back to about 0,
    // with the replacement between the 11th and the 12th, while the screen is black.
    float c = -1.1f;
    bool respawned = false;
    while (true) {
        if (_black) _black->color = {0, 0, 0, 1 - std::fabs(c)};
        co_await wait(kStepWait);
        c += 0.1f;
        if (!(c < 1.1f)) break;
        if (c >= 0 && !respawned) {
            if (auto* respawn = scene().findFirst<RespawnMenu>()) respawn->RespawnTracktor(go.get());
            respawned = true;
        }
    }
}

} // namespace ragride
