// The view of the world: an orthographic side-on camera at its object's position, showing
// `halfHeight` world units above and below its centre, as wide as the screen's aspect allows.
// Its background is a vertical gradient from `background` (top) to `horizon` (bottom). `viewOffset`
// shifts what is seen relative to the object (a vehicle followed at its wheels is seen with more sky
// above it) without moving the camera object that game code places.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class Camera : public Behaviour<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";
    static void describe(Describe<Camera>& d) {
        d.field("halfHeight", &Camera::halfHeight)
            .field("background", &Camera::background)
            .field("horizon", &Camera::horizon)
            .field("nearPlane", &Camera::nearPlane)
            .field("viewOffset", &Camera::viewOffset);
    }

    float halfHeight = 17;
    Color background = Color::rgb(0x8FD3F4);
    Color horizon = Color::rgb(0xE6F7FF);
    float nearPlane = 0.3f; // depth in front of the camera at which screen points meet the world
    Vec2 viewOffset;        // world units from the object's position to the centre of the view

    // The world point at the centre of the screen.
    Vec2 viewCenter() const;

    // The screen in pixels as the renderer draws it (1280 x 720 when nothing draws).
    Vec2 screenSize() const;
    float aspect() const;
    Vec2 viewSize() const; // world units
    // Screen pixels (origin top left, y down) to the world point at the near-plane distance, and back.
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;

    // The camera the scene is seen through: the active one tagged "MainCamera", else the first one.
    static Camera* main(const Scene& scene);
};

} // namespace platform
