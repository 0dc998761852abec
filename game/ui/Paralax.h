// Background layers that move with the camera to give depth: layer i is placed at the camera's way
// from its start position times (i³ + i + 1) × 0.025, so the factors are 0.025, 0.075, 0.275, 0.775,
// 1.725 for the first five. A layer is placed in its parent's frame: under an object that follows
// the camera (NewParallax) a small factor is a far layer that barely moves on screen and a factor
// near 1 moves almost with the ground; a layer at the top of the scene is placed in the world.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class Paralax : public platform::Behaviour<Paralax> {
public:
    static constexpr const char* kTypeName = "Paralax";
    static void describe(platform::Describe<Paralax>& d);

    platform::Ref<platform::SceneObject> _cam; // the camera; empty: the main camera, found at set-up
    platform::Vec3 _camStartPos;               // the camera's position at set-up
    platform::Vec3 _camDefference;             // camera start position minus current camera position
    std::vector<platform::Ref<platform::SceneObject>> layers; // in the order that sets their factors

    // The factor of layer i.
    static float factor(int i) { return static_cast<float>(i * i * i + i + 1) * 0.025f; }

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

// The camera object a background follows: `cam` if set, else the scene's main camera.
platform::SceneObject* cameraFor(platform::Component& component, platform::SceneObject* cam);

} // namespace ragride
