#include "game/camera/Camera2DFollow.h"

#include <cmath>

#include "game/Prefs.h"
#include "game/camera/SmoothDamp.h"
#include "platform/render/Camera.h"

namespace ragride {

namespace {
constexpr float kDefaultZoom = 17;
constexpr float kMenuFrameRate = 60; // the frame rate the menu camera's offset is given for

platform::Vec3 moveTowards(platform::Vec3 from, platform::Vec3 to, float maxStep) {
    platform::Vec3 d = to - from;
    float len = d.length();
    if (len <= maxStep || len == 0) return to;
    return from + d * (maxStep / len);
}
} // namespace

void Camera2DFollow::describe(platform::Describe<Camera2DFollow>& d) {
    d.field("target", &Camera2DFollow::target)
        .field("damping", &Camera2DFollow::damping)
        .field("lookAheadFactor", &Camera2DFollow::lookAheadFactor)
        .field("lookAheadReturnSpeed", &Camera2DFollow::lookAheadReturnSpeed)
        .field("lookAheadMoveThreshold", &Camera2DFollow::lookAheadMoveThreshold)
        .field("m_OffsetZ", &Camera2DFollow::m_OffsetZ)
        .field("m_LastTargetPosition", &Camera2DFollow::m_LastTargetPosition)
        .field("m_CurrentVelocity", &Camera2DFollow::m_CurrentVelocity)
        .field("m_LookAheadPos", &Camera2DFollow::m_LookAheadPos)
        .field("isMainMenu", &Camera2DFollow::isMainMenu)
        .field("_camZoom", &Camera2DFollow::_camZoom);
}

void Camera2DFollow::onSetUp() {
    if (target) {
        m_LastTargetPosition = target->position();
        m_OffsetZ = (object().position() - target->position()).z;
    }
    object().setParent(nullptr, true);

    float size = kDefaultZoom;
    if (!isMainMenu) {
        auto& store = prefs(*this);
        // Taken once per scene: a changed setting shows from the next load on.
        _camZoom = store.hasKey(keys::cameraZoom) ? zoomFor(store.getFloat(keys::cameraZoom)) : kDefaultZoom;
        size = _camZoom;
    }
    if (auto* camera = object().get<platform::Camera>()) camera->halfHeight = size;
}

void Camera2DFollow::onFrame(float frameTime) {
    if (!target) return;
    platform::Vec3 targetPos = target->position();
    float dx = (targetPos - m_LastTargetPosition).x;
    if (std::fabs(dx) > lookAheadMoveThreshold) {
        m_LookAheadPos = {lookAheadFactor * (dx > 0 ? 1.0f : -1.0f), 0, 0};
    } else {
        m_LookAheadPos = moveTowards(m_LookAheadPos, {}, frameTime * lookAheadReturnSpeed);
    }
    platform::Vec3 goal = targetPos + m_LookAheadPos + platform::Vec3{0, 0, m_OffsetZ};
    platform::Vec3 own = object().position();
    platform::Vec3 next = smoothDamp(own, goal, m_CurrentVelocity, damping, frameTime);
    if (isMainMenu) {
        // The menu camera steps its spring twice from the same place and sits off the target, where
        // the spring's pull balances the offset. The offset is (10, 5) per sixtieth of a second, so
        // where it settles does not depend on the display's frame rate (per frame, a fast display
        // would push the target off the screen).
        float frames = frameTime * kMenuFrameRate;
        next =
            smoothDamp(own, goal, m_CurrentVelocity, damping, frameTime) + platform::Vec3{10, 5, 0} * frames;
    }
    object().setPosition(next);
    m_LastTargetPosition = targetPos;
}

} // namespace ragride
