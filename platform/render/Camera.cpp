/*
 * Converts between screen pixels and world units for an orthographic view, and picks the camera a
 * scene is seen through. Both conversions scale by screen height and halfHeight alone, so x and y
 * survive a round trip while both are positive.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {

Vec2 Camera::screenSize() const {
    if (inScene()) {
        if (auto* r = engine().find<Renderer>()) return r->screenSize();
    }
    return {1280, 720};
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    return s.y > 0 ? s.x / s.y : 1;
}

Vec2 Camera::viewSize() const {
    return {2 * halfHeight * aspect(), 2 * halfHeight};
}

Vec2 Camera::viewCenter() const {
    return object().position().xy() + viewOffset;
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    Vec2 size = screenSize();
    Vec3 p(viewCenter(), object().position().z);
    // With halfHeight 17 and 720 rows a pixel is 34 / 720, about 0.047 units; at zero height every
    // point falls on the view centre.
    float unitsPerPixel = size.y > 0 ? 2 * halfHeight / size.y : 0;
    return {p.x + (screen.x - size.x / 2) * unitsPerPixel, p.y - (screen.y - size.y / 2) * unitsPerPixel,
            p.z + nearPlane};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    Vec2 size = screenSize();
    Vec2 p = viewCenter();
    float pixelsPerUnit = halfHeight > 0 ? size.y / (2 * halfHeight) : 0;
    return {size.x / 2 + (world.x - p.x) * pixelsPerUnit, size.y / 2 - (world.y - p.y) * pixelsPerUnit};
}

Camera* Camera::main(const Scene& scene) {
    // The first enabled camera on an object tagged "MainCamera", else the first enabled one.
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    // A null best loses to any camera; after that hierarchyBefore decides, so the order of the
    // visits does not matter.
    auto earlier = [](Camera* c, Camera* best) {
        return !best ||
               hierarchyBefore(static_cast<const Component&>(*c), static_cast<const Component&>(*best));
    };
    scene.forEachFound<Camera>([&](Camera* c) {
        if (!c->enabled()) return;
        if (c->object().tag == "MainCamera" && earlier(c, tagged)) tagged = c;
        if (earlier(c, any)) any = c;
    });
    return tagged ? tagged : any;
}

} // namespace platform
