/*
 * Watches for a tractor lying on its body and hands it to the scene's fade for replacement.
 * Collision callbacks keep _onGround up to date; each frame joins it with the wheel sensors
 * gathered at set-up and adds up the time. The greyscale flash is a separate sequence that shares
 * none of this state.
 */
#include "game/menus/TracktorMenu.h"

#include <cmath>

#include "game/SceneTags.h"
#include "game/menus/CamEffect.h"
#include "game/vehicles/ChassisConnect.h"
#include "platform/core/Scene.h"
#include "platform/render/Greyscale.h"

namespace ragride {

namespace {
constexpr float kLyingSeconds = 1.0f; // lying longer than this on the body asks for a replacement
constexpr double kFlashStepWait = 0.01;

bool onGroundLayer(const platform::SceneObject* o) {
    return o && o->layer == kGroundLayer;
}
} // namespace

void TracktorMenu::describe(platform::Describe<TracktorMenu>& d) {
    d.field("isFly", &TracktorMenu::isFly)
        .field("_chassis", &TracktorMenu::_chassis)
        .field("_onGround", &TracktorMenu::_onGround)
        .field("resp", &TracktorMenu::resp)
        .field("tmpTimer", &TracktorMenu::tmpTimer)
        .operation("PlayScreenBlack", &TracktorMenu::PlayScreenBlack);
}

void TracktorMenu::onSetUp() {
    // The search starts at the parent, so sensors on objects beside the body are found as well as
    // those below it.
    platform::SceneObject& root = object().parent() ? *object().parent() : object();
    _chassis.clear();
    for (ChassisConnect* sensor : root.componentsInChildren<ChassisConnect>())
        _chassis.emplace_back(sensor);
}

// A missing or vanished sensor reads as off the ground, so a tractor without sensors is judged by
// its body alone.
bool TracktorMenu::wheelOnGround(std::size_t index) const {
    return index < _chassis.size() && _chassis[index] && _chassis[index]->_onGround;
}

void TracktorMenu::onFrame(float frameTime) {
    if (_onGround && !wheelOnGround(0) && !wheelOnGround(1)) {
        isFly = true;
        tmpTimer += frameTime;
        // The limit must be exceeded: with frames of 0.25 s, four give exactly 1.0 and ask for
        // nothing, and the fifth, at 1.25, asks. After that resp blocks further requests.
        if (tmpTimer > kLyingSeconds && !resp) {
            if (auto* fades = scene().findFirst<CamEffect>()) fades->PlayScreenBlack(&object());
            resp = true;
        }
    } else {
        isFly = false;
        // One wheel touching, or the body leaving the ground, starts the count afresh; separate
        // spells are not added up.
        tmpTimer = 0;
    }
}

void TracktorMenu::onCollisionBegin(const platform::Collision& collision) {
    if (onGroundLayer(collision.otherObject)) _onGround = true;
}

void TracktorMenu::onCollisionEnd(const platform::Collision& collision) {
    if (onGroundLayer(collision.otherObject)) _onGround = false;
}

void TracktorMenu::PlayScreenBlack() {
    startSequence(GreyscaleFlash());
}

platform::Sequence TracktorMenu::GreyscaleFlash() {
    auto* greyscale = scene().findFirst<platform::Greyscale>();
    if (!greyscale) co_return;
    // The effect may disappear during the waits below, so it is held by a reference that is tested
    // before each use.
    platform::Ref<platform::Greyscale> effect = greyscale;
    // A greyscale the scene keeps switched off is on for the flash only, so the menu keeps its colours.
    bool wasOn = greyscale->enabled();
    greyscale->setEnabled(true);
    // Counted in floats from -1.1 by tenths while below 1.1: 22 steps.
    for (float i = -1.1f; i < 1.1f; i += 0.1f) {
        // At i = -0.5 the offset is -(1 - 0.5) = -0.5, and the same value returns at i = 0.5, so
        // the ramp goes down and comes back evenly.
        if (effect) effect->rampOffset = -(1 - std::fabs(i));
        co_await wait(kFlashStepWait);
    }
    if (effect) effect->setEnabled(wasOn);
}

} // namespace ragride
