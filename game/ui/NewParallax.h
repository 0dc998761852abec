// A background that travels with the camera: every frame this object moves to the camera's x and y
// (at z 0) and each textured layer scrolls its pattern by −0.025 × the camera's position, so the
// pictures slide past at their own pace while the object never leaves the view. The layers draw
// behind everything (sorting order −50 from set-up).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace ragride {

class NewParallax : public platform::Behaviour<NewParallax> {
public:
    static constexpr const char* kTypeName = "NewParallax";
    static void describe(platform::Describe<NewParallax>& d);

    platform::Ref<platform::SceneObject> _cam; // the camera; empty: the main camera, found at set-up
    std::vector<platform::Ref<platform::MeshRenderer>> _layers; // the textured background layers

    static constexpr float kScroll = -0.025f;
    static constexpr int kSortingOrder = -50;

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

} // namespace ragride
